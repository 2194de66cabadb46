/*
 * Draws a full-size help page of fixed text rows over the panel and hides it on any click. Every
 * length is in design units scaled by m = width / 900, and fitFactor shrinks the row pitch further
 * when the page would be taller than its height. rowTop, rowHeight and rowFont all derive from
 * these two factors, so draw places each row from its index alone. The page reads the parameters
 * only to choose the theme colours.
 */
#include "editor/widgets/about.h"

#include <algorithm>

#include "editor/drawing.h"

namespace trovane {

// clang-format off
const char* const About::kLines[About::kRowCount] = {
    "TROVANE  \xC2\xB7  one wheel, one striker, real physics",
    "",
    "A card in bicycle spokes, modelled the way it actually works. The wheel is a",
    "flywheel with bearing friction and aero drag; the striker is a modal resonator",
    "choked by each passing spoke. Nothing here is a sample.",
    "",
    "PLAYING IT",
    "  keys        kick the rim, velocity = how hard. Key Mode 'gear' instead holds the",
    "              wheel at the speed whose click rate IS the note you play.",
    "  sustain     assignable: brake lever, or a second pedal for rider effort.",
    "  brake key   pick any note to be the brake. Grease frees the bearings.",
    "  materials   card / plastic / metal / wood / rubber: different partial ratios,",
    "              decay and choke, so several wheels stay distinguishable.",
    "",
    "GEARING TWO WHEELS TOGETHER",
    "  A wheel's TACH OUT is a real generator voltage, volts per rad/s. Feed it to",
    "  another instance's DRIVE input and the motor law couples them: the faster one",
    "  drags the slower one up to speed, like motors wired shaft to shaft.",
    "",
    "  1. route wheel A's second output (Tach+Gate CV) into wheel B's input",
    "     (Drive+Brake CV). it is a non-main port, so the host should offer it as a",
    "     sidechain source. Send it PRE-FADER with that chain's own fader down: the",
    "     tach is a control voltage and you do not want to hear it, and post-fader",
    "     the level that silences it is the same control that drives the next wheel.",
    "  2. raise B's CLUTCH. at 0 the motor terminals are open and B just freewheels;",
    "     an unplugged motor is not a brake.",
    "  3. set the ratio. Both gears read the same way and do the same thing to",
    "     the speed: 1:2 halves it, whether you set it as A's SEND or as B's",
    "     RATIO. They multiply, so A sending 1:2 into B geared 1:2 is 1:4. Every",
    "     detent is an exact musical ratio -- 3:1 down to 1:4 -- so two wheels",
    "     come back into line on a beat you can count, which is the whole",
    "     reason to run two. The TRIM under each gate detunes it by a",
    "     percentage when you want them to drift apart instead.",
    "  4. patch B back into A as well and you get elastic coupling: the host's feedback",
    "     delay becomes a driveshaft with give. lag, overshoot, settle. MATCH THE GEARS",
    "     when you close a loop, so the round trip multiplies back to 1:1 -- A at 1:2",
    "     needs B at 2:1. A real closed chain has no choice about that; ratios that do",
    "     not come back to 1 bind rather than turn. This model cannot bind, so instead",
    "     it keeps accelerating.",
    "",
    "  the GOVERNOR is the safety on all of this. it is a top-out and nothing else:",
    "  below it the wheel does not know it is there, so it can never be the answer to",
    "  'what is setting the speed'. set both wheels' governors to the host tempo and",
    "  the pair cannot run away from the track however you gear them.",
    "",
    "OTHER PORTS",
    "  ch2 of the input is BRAKE CV. The CV output carries the tach on ch1 and a gate",
    "  per spoke on ch2. MIDI OUT emits a note per spoke crossing, so a coasting wheel",
    "  can play a drum rack and decelerate a groove with no tempo automation at all.",
    "",
    "click anywhere to close",
};
// clang-format on

namespace {

// In units of m = w / 900: the rows start at 32 and lie 14 apart, and the page keeps a
// margin of 14 under the last one.
constexpr float kFirstRow = 32.0f;
constexpr float kRowPitch = 14.0f;
constexpr float kBottomMargin = 14.0f;
// The height of the page at its natural pitch, in units of m. The first row sits at 32, each later
// row adds 14, and 14 is left under the last one.
constexpr float kFullHeight = kFirstRow + (About::kRowCount - 1) * kRowPitch + kBottomMargin;

} // namespace

// Keeps a pointer to the parameters, which must outlive the page. The page reads them only in
// draw, to pick the theme.
About::About(Params& p) : params(&p) {}

// The ratio of the available height to the full height, capped at 1, so the page only ever
// shrinks. Example: a height of half of kFullHeight * m gives 0.5. A width or height that is zero,
// negative or NaN gives 1.
float About::fitFactor(float w, float h) {
    const float m = w / 900.0f;
    if (!(m > 0.0f) || !(h > 0.0f)) return 1.0f;
    return std::clamp(h / (kFullHeight * m), 0.0f, 1.0f);
}

// The title row sits at 18, and row i from 1 on sits at 32 + 14 (i - 1). Example: i 3 at width 900
// with nothing squeezed gives 60.
float About::rowTop(int i) const {
    const float m = width() / 900.0f;
    const float k = fitFactor(width(), height());
    if (i <= 0) return 18.0f * m * k;
    return (kFirstRow + kRowPitch * static_cast<float>(i - 1)) * m * k;
}

// Equals the scaled pitch, so neighbouring rows touch without overlapping.
float About::rowHeight() const {
    return kRowPitch * (width() / 900.0f) * fitFactor(width(), height());
}

visage::Font About::rowFont(int i) const {
    const float m = width() / 900.0f;
    // The type shrinks less than the pitch: at most to 0.82 of the shrunk row pitch, which
    // keeps the monospaced lines apart and the letters as large as the rows allow.
    const float k = std::min(1.0f, fitFactor(width(), height()) * kRowPitch / 11.5f);
    // The title uses a 13 unit size and every other row 10.5.
    return monoFont((i == 0 ? 13.0f : 10.5f) * m * k);
}

float About::textWidth() const {
    // Leaves 18 units on the right of text that starts at 22.
    return width() - 40.0f * (width() / 900.0f);
}

void About::draw(visage::Canvas& canvas) {
    const Theme& theme = themeOf(*params);
    const float w = width();
    const float h = height();
    const float m = w / 900.0f;

    // Fills the page opaque with the background, so nothing under it shows through, and then draws
    // a 1.5 unit border.
    canvas.setColor(toColor(theme.background));
    canvas.fill(0.0f, 0.0f, w, h);
    canvas.setColor(toColor(theme.line));
    canvas.rectangleBorder(0.0f, 0.0f, w, h, 1.5f * m);

    canvas.setColor(toColor(theme.hot));
    // Each text is centred on its row; the box is a row taller on both sides so that squeezed
    // rows never clip descenders.
    const float rh = rowHeight();
    canvas.text(kLines[0], rowFont(0), visage::Font::kLeft, 22.0f * m, rowTop(0) - 0.5f * rh,
                textWidth(), 2.0f * rh);

    // All body rows share one size, so the font is built once outside the loop.
    const visage::Font font = rowFont(1);
    for (int i = 1; i < kRowCount; ++i) {
        const char* line = kLines[i];
        // Empty rows draw nothing, but they still take their place, because rowTop is indexed by
        // i.
        if (line[0] == '\0') continue;
        // Rows that begin at the margin are headings and get the accent colour. Indented rows get
        // dimText.
        canvas.setColor(toColor(line[0] != ' ' ? theme.accent : theme.dimText));
        canvas.text(line, font, visage::Font::kLeft, 22.0f * m, rowTop(i) - 0.5f * rh, textWidth(),
                    2.0f * rh);
    }
}

void About::mouseDown(const visage::MouseEvent&) {
    // Only hides the page; its text and layout stay as they were until it is shown again.
    setVisible(false);
}

} // namespace trovane
