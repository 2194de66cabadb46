// When an X11 window's timer reads its events' connection, from what the host did with the
// descriptor: held or not, called for or not.

#include <visage/x11/x11_read_policy.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct ReadCase {
    const char* name;
    // W: the host takes the descriptor into its watch, U: it lets it go, C: it calls for it,
    // T: a timer tick.
    const char* steps;
    // One letter a tick: R when the tick reads the connection, . when it does not.
    const char* reads;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.steps;
}

class X11ReadPolicyTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(X11ReadPolicyTest, ReadsAtTheTicksTheHostLeavesToTheTimer) {
    visage::X11ReadPolicy policy;
    std::string reads;
    for (const char* step = GetParam().steps; *step != 0; ++step) {
        switch (*step) {
        case 'W':
            policy.setDescriptorWatched(true);
            break;
        case 'U':
            policy.setDescriptorWatched(false);
            break;
        case 'C':
            policy.hostCalled();
            break;
        default:
            reads += policy.readAtTick() ? 'R' : '.';
        }
    }
    EXPECT_EQ(reads, GetParam().reads);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, X11ReadPolicyTest,
    ::testing::Values(ReadCase{"NoDescriptorSupport", "TTTTTTTT", "RRRRRRRR"},
                      ReadCase{"HeldButNeverCalled", "WTTTTTTTTTTTT", "...R...R...R"},
                      ReadCase{"CalledOnce", "WTTTTTCTTTTTTTTTTTT", "...R............."},
                      ReadCase{"CalledBeforeTheFirstTick", "WCTTTTTTTT", "........"},
                      ReadCase{"LetGoAfterACall", "WTTTTCTTUTTT", "...R..RRR"},
                      ReadCase{"TakenAgainStartsOver", "WTTTTTTCWTTTTT", "...R.....R."},
                      ReadCase{"CallsWithoutAHeldDescriptorChangeNothing", "CTTTCTT", "RRRRR"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
