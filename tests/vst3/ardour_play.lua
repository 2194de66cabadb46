-- Plays trovane.vst3 in a real VST3 host, headless: Ardour's Lua session tool runs its dummy
-- audio engine with the plug-in on a track and reads the track's meter. With the pedal at 0 the
-- wheel rests and the track is silent; pushed by the pedal, the spokes click on both channels.
-- (The tool's export is left alone: it corrupts the tool's own heap in about a third of the
-- runs, with or without a plug-in.)
--   ardour7-lua ardour_play.lua WORK_FOLDER
local work = assert(arg[1], "usage: ardour_play.lua WORK_FOLDER")

AudioEngine:set_backend("None (Dummy)", "", "")
assert(AudioEngine:start(false) == 0, "the dummy audio engine did not start")
assert(create_session(work .. "/session", "render", 48000), "no session")

local track = Session:new_audio_track(1, 2, nil, 1, "wheel", -1, ARDOUR.TrackMode.Normal, true):front()
track:set_strict_io(true) -- the main stereo output on the track's two channels
track:input():disconnect_all(nil) -- the dummy engine's test signals stay out
local plugin = ARDOUR.LuaAPI.new_plugin(Session, "trovane", ARDOUR.PluginType.VST3, "")
assert(not plugin:isnil(), "the host did not find trovane.vst3")
assert(track:add_processor_by_index(plugin, 0, nil, true) == 0, "the host could not insert it")
assert(plugin:to_insert():plugin(0):parameter_label(4) == "Pedal", "parameter 4 is not the pedal")

-- The highest peak of each audio channel while the engine runs for up to seconds, or until
-- both reach enough. The meter's first channel is the track's MIDI, then come its two audio
-- channels.
local function listen(seconds, enough)
  local peaks = {0, 0}
  for _ = 1, seconds * 20 do
    ARDOUR.LuaAPI.usleep(50000)
    for c = 1, 2 do
      local db = track:peak_meter():meter_level(c, ARDOUR.MeterType.MeterPeak)
      local level = db > -200 and 10 ^ (db / 20) or 0
      if level > peaks[c] then peaks[c] = level end
    end
    if enough and peaks[1] > enough and peaks[2] > enough then break end
  end
  return peaks
end

local rest = listen(1)
-- The wheel takes a moment to gather speed before the first spoke strikes.
assert(ARDOUR.LuaAPI.set_processor_param(plugin, 4, 0.7), "the pedal cannot be set")
local turning = listen(10, 0.01)
close_session()
for c = 1, 2 do
  assert(rest[c] == 0, string.format("channel %d of the resting wheel is not silent: %g", c, rest[c]))
  assert(turning[c] > 0.01,
    string.format("channel %d of the wheel the pedal pushes is silent: %g", c, turning[c]))
end
print(string.format("played in the host: silent at rest, peaks %.3f %.3f with the pedal",
  turning[1], turning[2]))
