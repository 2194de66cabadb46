/*
 * Edits a 16-step note sequence and an arpeggio chord mask, writing both straight into GuiState.
 * Each step is one packed word: a note byte under kStepNoteMask plus on, accent and slide bits.
 * The grid shows 13 rows, row 0 the highest note and row 12 the lowest. mouseDown() chooses from
 * the pressed region which bit or note to change and sets a drag mode, mouseDrag() draws or erases
 * notes in further columns in that mode, and mouseUp() clears it. draw() copies the step words
 * once per paint.
 */
#include "editor/widgets/step_grid.h"

#include <cmath>

#include "editor/drawing.h"
#include "editor/widgets/widget_support.h"
#include "params/numbers.h"

namespace trovane {

namespace {

constexpr uint32_t kNoteMask = GuiState::kStepNoteMask;
constexpr uint32_t kOnBit = GuiState::kStepOn;
constexpr uint32_t kAccentBit = GuiState::kStepAccent;
constexpr uint32_t kSlideBit = GuiState::kStepSlide;
// Row r holds the note byte kTopNote - r, so the rows cover the root and the twelve semitones
// above it.
constexpr uint32_t kTopNote = GuiState::kStepRootNote + 12; // note byte of row 0

// A quotient truncated toward zero; far-out and NaN values give an index no range accepts.
int truncIndex(float q) {
    // The negated range test also catches NaN, since every comparison with NaN is false.
    if (!(q > -1e6f && q < 1e6f)) return -1000000;
    return static_cast<int>(q);
}

} // namespace

StepGrid::StepGrid(Params& p, GuiState& g, EventSink* s) : params(&p), guiState(&g), send(s) {}

const char* StepGrid::keyLabel(int pitchClass) {
    // Only natural notes get a label; the other pitch classes show an empty string.
    static const char* const kNames[12] = {"C", "", "D", "", "E", "F", "", "G", "", "A", "", "B"};
    return pitchClass >= 0 && pitchClass < 12 ? kNames[pitchClass] : "";
}

bool StepGrid::isBlackClass(int pitchClass) {
    return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 ||
           pitchClass == 10;
}

void StepGrid::mouseDown(const visage::MouseEvent& e) {
    const visage::Point p = localPoint(*this, e);
    const float gh = noteAreaHeight();
    const float rh = rowHeight();
    if (p.x < keyWidth()) {
        if (p.y >= gh) return;
        int r = truncIndex(p.y / rh);
        if (r < 0 || r > 12) return;
        // In the key column, this toggles the chord-mask bit for semitone 12 - r: row 0 toggles
        // bit 12 and row 12 toggles bit 0.
        guiState->arpChordMask = guiState->arpChordMask ^ (1u << (12 - r));
        redraw();
        return;
    }
    int c = truncIndex((p.x - keyWidth()) / columnWidth());
    if (c < 0 || c > 15) return;
    // lastCol records the pressed column, so a following drag does not edit it again.
    lastCol = c;
    const uint32_t word = guiState->seqSteps[c];
    uint32_t note = word & kNoteMask;
    bool on = (word & kOnBit) != 0;
    bool accent = (word & kAccentBit) != 0;
    bool slide = (word & kSlideBit) != 0;
    // The slide strip at the bottom and the accent strip above it toggle their bit and start no
    // drag; a press exactly on the note-area edge does nothing.
    if (p.y > height() - stripHeight()) {
        slide = !slide;
        dragMode = kDragNone;
    } else if (p.y > gh) {
        accent = !accent;
        dragMode = kDragNone;
    } else if (p.y == gh) {
        return;
    } else {
        int r = truncIndex(p.y / rh);
        if (r < 0 || r > 12) return;
        const uint32_t rowNote = kTopNote - static_cast<uint32_t>(r);
        // Pressing the lit note of a step turns it off and starts erasing; any other row sets that
        // note, turns the step on and starts drawing.
        if (on && note == rowNote) {
            on = false;
            dragMode = kDragErase;
        } else {
            note = rowNote;
            on = true;
            dragMode = kDragDraw;
        }
    }
    // The word is rebuilt from its parts, keeping the flags this press did not touch.
    guiState->seqSteps[c] =
        note | (on ? kOnBit : 0u) | (accent ? kAccentBit : 0u) | (slide ? kSlideBit : 0u);
    redraw();
}

void StepGrid::mouseDrag(const visage::MouseEvent& e) {
    if (dragMode == kDragNone) return;
    const visage::Point p = localPoint(*this, e);
    // Drags act only inside the note area, and at most once per column until the pointer enters
    // another column.
    if (p.x < keyWidth() || p.y >= noteAreaHeight()) return;
    int c = truncIndex((p.x - keyWidth()) / columnWidth());
    int r = truncIndex(p.y / rowHeight());
    if (c < 0 || c > 15 || r < 0 || r > 12 || c == lastCol) return;
    lastCol = c;
    const uint32_t word = guiState->seqSteps[c];
    const uint32_t kept = word & (kAccentBit | kSlideBit);
    // Erasing clears only the on bit and keeps the note; drawing sets the row's note and turns the
    // step on. Both keep accent and slide.
    if (dragMode == kDragErase)
        guiState->seqSteps[c] = kept | (word & kNoteMask);
    else
        guiState->seqSteps[c] =
            kept | kOnBit | (GuiState::kStepRootNote + static_cast<uint32_t>(12 - r));
    redraw();
}

void StepGrid::mouseUp(const visage::MouseEvent&) {
    lastCol = -1;
    dragMode = kDragNone;
}

void StepGrid::draw(visage::Canvas& canvas) {
    const Theme& theme = themeOf(*params);
    const bool light = isLight(theme);
    const float w = width();
    const float h = height();
    const float u = w / 820.0f;
    const float kw = keyWidth();
    const float cw = columnWidth();
    const float gh = noteAreaHeight();
    const float rh = rowHeight();
    const float strip = stripHeight();
    // u scales to a design 820 units wide; the sequence length is at least 1.
    const int len = std::max(1, truncClamped(params->values[kSeqLen], INT32_MIN, INT32_MAX));
    const bool sequencing = params->values[kNotes] >= 0.5;
    const int32_t seqPos = guiState->seqPos;
    const uint32_t mask = guiState->arpChordMask;
    uint32_t steps[16];
    // Copying the steps gives the whole paint one snapshot.
    for (int c = 0; c < 16; ++c) steps[c] = guiState->seqSteps[c];

    int playing = -1; // semitone of the step under the playhead
    // A playing semitone exists only when Notes is at least 0.5, the playhead is within both the
    // sequence length and the 16 steps, and that step is on. Each note byte is read as a semitone
    // by subtracting 64.
    if (sequencing && seqPos >= 0 && seqPos < len && seqPos < 16 && (steps[seqPos] & kOnBit))
        playing = static_cast<int>(steps[seqPos] & kNoteMask) - 64;

    insetFace(canvas, theme, -2.0f * u, -2.0f * u, w + 4.0f * u, h + 4.0f * u, 3.0f * u);

    const visage::Font keyFont = monoFont(6.6f * u);
    // White keys are drawn in the first pass and black keys in the second, so the narrower black
    // keys sit on top.
    for (int pass = 0; pass < 2; ++pass) {
        const bool blackPass = pass == 1;
        for (int r = 0; r <= 12; ++r) {
            const int s = 12 - r;
            const bool black = isBlackClass(s % 12);
            if (black != blackPass) continue;
            const float y = static_cast<float>(r) * rh + 1.2f;
            const float kh = rh - 2.4f;
            if (black) {
                Rgba key = light
                               ? Rgba::fromArgb(theme.background)
                               : Rgba::fromArgb(theme.background).mixedToward(kOpaqueWhite, 0.06f);
                canvas.setColor(toColor(key));
                canvas.roundedRectangle(0.0f, y, 0.6f * (kw - 2.0f * u), kh,
                                        cornerRadius(canvas, 0.46f * kh));
            } else {
                canvas.setColor(
                    toColor(Rgba::fromArgb(theme.text).mixedToward(kOpaqueBlack, 0.08f)));
                canvas.roundedRectangle(0.0f, y, kw - 2.0f * u, kh,
                                        cornerRadius(canvas, 0.46f * kh));
                canvas.setColor(toColor(theme.background));
                canvas.text(keyLabel(s % 12), keyFont, visage::Font::kRight, 0.0f, y, kw - 7.0f * u,
                            kh);
            }
            const float mx = 7.0f * u;
            const float my = static_cast<float>(r) * rh + rh / 2.0f;
            // Each key's dot shows, in order of priority, the note now playing, membership in the
            // chord mask, or neither.
            if (s == playing) {
                canvas.setColor(toColor(Rgba::fromArgb(theme.hot2).withAlpha(0.3f)));
                canvas.circle(mx - 7.2f * u, my - 7.2f * u, 14.4f * u);
                canvas.setColor(toColor(theme.hot2));
            } else if (mask & (1u << s)) {
                canvas.setColor(toColor(theme.hot));
            } else {
                Rgba dot = black ? Rgba::fromArgb(theme.line).mixedToward(kOpaqueWhite, 0.1f)
                                 : Rgba::fromArgb(theme.line).mixedToward(kOpaqueBlack, 0.3f);
                canvas.setColor(toColor(dot));
            }
            canvas.circle(mx - 3.0f * u, my - 3.0f * u, 6.0f * u);
        }
    }

    for (int c = 0; c < 16; ++c) {
        const float x = kw + static_cast<float>(c) * cw;
        const bool playhead = sequencing && c == seqPos;
        if (playhead) {
            canvas.setColor(toColor(theme.face));
            canvas.fill(x, 0.0f, cw, gh);
        }
        // Steps past the sequence length draw their note in the line colour, and the playhead
        // column uses hot2.
        const uint32_t onColour = c >= len ? theme.line : (playhead ? theme.hot2 : theme.hot);
        const uint32_t word = steps[c];
        const bool on = (word & kOnBit) != 0;
        const int semitone = static_cast<int>(word & kNoteMask) - 64;
        for (int r = 0; r <= 12; ++r) {
            const int s = 12 - r;
            // A cell lights only for the step's own note while the step is on; other cells take
            // their row's key colour.
            uint32_t colour = (on && semitone == s)  ? onColour
                              : isBlackClass(s % 12) ? theme.background
                                                     : theme.face;
            canvas.setColor(toColor(colour));
            canvas.fill(x + 2.0f * u, static_cast<float>(r) * rh + 1.5f, cw - 4.0f * u, rh - 3.0f);
        }
        // A divider every four steps.
        if (c % 4 == 0) {
            canvas.setColor(toColor(theme.line));
            canvas.fill(x, 0.0f, 1.0f, h);
        }
        const float cellW = cw - 6.0f * u;
        const float cellH = strip - 4.0f * u;
        const float accentY = gh + 2.0f * u;
        canvas.setColor(toColor((word & kAccentBit) ? theme.hot2 : theme.face));
        canvas.fill(x + 3.0f * u, accentY, cellW, cellH);
        canvas.setColor(toColor(theme.line));
        canvas.rectangleBorder(x + 3.0f * u, accentY, cellW, cellH, 1.0f);
        const float slideY = h - strip + 2.0f * u;
        canvas.setColor(toColor((word & kSlideBit) ? theme.accent : theme.face));
        canvas.fill(x + 3.0f * u, slideY, cellW, cellH);
        canvas.setColor(toColor(theme.line));
        canvas.rectangleBorder(x + 3.0f * u, slideY, cellW, cellH, 1.0f);
    }

    canvas.setColor(toColor(theme.dimText));
    const visage::Font stripFont = monoFont(7.0f * u);
    canvas.text("ACC", stripFont, visage::Font::kRight, 0.0f, gh, kw - 5.0f * u, strip);
    canvas.text("SLD", stripFont, visage::Font::kRight, 0.0f, h - strip, kw - 5.0f * u, strip);
}

} // namespace trovane
