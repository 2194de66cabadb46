/*
 * Tests the parameter view helpers that map values to slider positions and back, following each
 * parameter's skew and stepping. It also covers the capitalised caption text, the value text, the
 * click-edit gesture sent through an event sink, and the clamp of parameter ids into the parameter
 * table. The tests call the free functions directly on entries of kParamDescs, without any widget.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/param_view.h"

namespace trovane {
namespace {

TEST(ParamView, PositionFollowsTheSkew) {
    const ParamDesc& pitch = kParamDescs[kPitch]; // 120..3000, skew 0.5
    // With a skew of 0.5, the value at position 0.5 is 120 + 2880 × 0.5² = 840, so the two
    // functions must meet there.
    EXPECT_NEAR(positionOf(pitch, 840.0), 0.5, 1e-12);
    EXPECT_NEAR(valueAtPosition(pitch, 0.5), 840.0, 1e-9);
    EXPECT_DOUBLE_EQ(positionOf(pitch, 120.0), 0.0);
    EXPECT_DOUBLE_EQ(positionOf(pitch, 3000.0), 1.0);
    // Outside the range the value is clamped first.
    EXPECT_DOUBLE_EQ(positionOf(pitch, 10.0), 0.0);
    EXPECT_DOUBLE_EQ(positionOf(pitch, 1e9), 1.0);
}

TEST(ParamView, PositionAndValueAreInverseOnEveryContinuousRow) {
    for (const ParamDesc& desc : kParamDescs) {
        // Stepped rows round their values, so position and value cannot be inverse there and are
        // skipped.
        if (desc.stepped) continue;
        for (double p : {0.0, 0.1, 0.25, 0.5, 0.77, 1.0}) {
            SCOPED_TRACE(std::string(desc.name) + " " + std::to_string(p));
            EXPECT_NEAR(positionOf(desc, valueAtPosition(desc, p)), p, 1e-9);
        }
    }
}

TEST(ParamView, SteppedValuesAreRoundedHalfAway) {
    const ParamDesc& spokes = kParamDescs[kSpokes]; // 1..48
    EXPECT_DOUBLE_EQ(valueAtPosition(spokes, 0.0), 1.0);
    EXPECT_DOUBLE_EQ(valueAtPosition(spokes, 1.0), 48.0);
    // 1 + 47 × 0.5 gives 24.5, which must become 25.
    EXPECT_DOUBLE_EQ(valueAtPosition(spokes, 0.5), 25.0); // 24.5 rounds away from zero
    // The brake key range starts below zero, and the low end must come out exactly at the minimum.
    const ParamDesc& brakeKey = kParamDescs[kBrakeKey];   // -1..127
    EXPECT_DOUBLE_EQ(valueAtPosition(brakeKey, 0.0), -1.0);
}

TEST(ParamView, CaptionIsAsciiCapitalsCutAfter31) {
    EXPECT_STREQ(caption("Governor Src").data(), "GOVERNOR SRC");
    EXPECT_STREQ(caption("").data(), "");
    // A null pointer gives an empty caption, just like an empty string.
    EXPECT_STREQ(caption(nullptr).data(), "");
    std::string forty(40, 'k');
    // Forty characters come back as 31 capitals, so the caption buffer holds 31 characters and a
    // terminator.
    EXPECT_EQ(std::string(caption(forty.c_str()).data()), std::string(31, 'K'));
    EXPECT_STREQ(caption("a\xC3\xA9z").data(), "A\xC3\xA9Z"); // bytes above 127 stay
}

TEST(ParamView, ValueTextFitsTheBuffer) {
    // The value text returns the choice name for the stepped index rather than a number.
    EXPECT_STREQ(valueText(kRatio, 1).data(), "3:1");
    EXPECT_STREQ(valueText(kTheme, 2).data(), "paper");
}

TEST(ParamView, ClickEditSendsBeginValueEnd) {
    std::vector<GuiEvent> sent;
    EventSink sink = [&](const GuiEvent& e) { sent.push_back(e); };
    // A click edit is a single gesture: begin, set to the given value, then end, each with the
    // same parameter id.
    sendClickEdit(&sink, 13, 1.0);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].kind, GuiEvent::GestureBegin);
    EXPECT_EQ(sent[1].kind, GuiEvent::SetValue);
    EXPECT_EQ(sent[1].value, 1.0);
    EXPECT_EQ(sent[2].kind, GuiEvent::GestureEnd);
    for (const GuiEvent& e : sent) EXPECT_EQ(e.paramId, 13u);
    EventSink empty;
    sendClickEdit(&empty, 13, 1.0); // an unset sink is harmless
    // A null sink pointer and a default-constructed sink are both accepted with nothing sent.
    sendClickEdit(nullptr, 13, 1.0);
}

} // namespace
} // namespace trovane

namespace trovane {
namespace {

TEST(ParamView, IdsPastTheTableFallBackToTheFirst) {
    EXPECT_EQ(checkedParamId(61), 61u);
    // Ids up to 61 pass through unchanged; 62 and any larger id come back as 0.
    EXPECT_EQ(checkedParamId(62), 0u);
    EXPECT_EQ(checkedParamId(0xFFFFFFFFu), 0u);
}

} // namespace
} // namespace trovane
