// An inactive window holds the game still; an active one lets it go on.
#include <X11/keysym.h>

#include "game_screen.h"

namespace {

enum class Away { FocusElsewhere, Minimised };

struct AwayCase {
    const char* name;
    Away how;
};

class InactiveWindow : public GameScreen, public ::testing::WithParamInterface<AwayCase> {
protected:
    void Leave()
    {
        if (GetParam().how == Away::FocusElsewhere) {
            screen_.Focus(other);
        } else {
            screen_.MarkMinimised(window, true);
        }
    }

    void Return()
    {
        if (GetParam().how == Away::FocusElsewhere) {
            screen_.Focus(window);
        } else {
            screen_.MarkMinimised(window, false);
        }
    }

    // Some enemy is moving: two readings a few frames apart differ.
    bool Moving()
    {
        Picture before;
        return WaitFor(
            [&] {
                Picture now;
                if (!screen_.Grab(window, &now)) {
                    return false;
                }
                bool moved = before.width > 0 && now != before;
                before = now;
                return moved;
            },
            kPatience, 0.1);
    }

    // The picture stops changing and stays unchanged for a good while.
    bool Frozen(Picture* still)
    {
        Picture before;
        bool settled = WaitFor(
            [&] {
                Picture now;
                if (!screen_.Grab(window, &now)) {
                    return false;
                }
                bool same = before.width > 0 && now == before;
                before = now;
                return same;
            },
            kPatience, 0.5);
        if (!settled) {
            return false;
        }
        *still = before;
        // Enemies sink a pixel a frame: in 1.5 s a running game changes.
        for (int i = 0; i < 15; i++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            Picture now;
            if (!screen_.Grab(window, &now) || now != *still) {
                return false;
            }
        }
        return true;
    }

    Window window = 0;
    Window other = 0;
};

TEST_P(InactiveWindow, HoldsTheGameStillUntilActiveAgainAndClosesWhileHeld)
{
    GameProcess& game = StartGame();
    window = WaitForWindow(game);
    ASSERT_NE(0u, window);
    other = screen_.MakeOtherWindow();
    ASSERT_TRUE(ShowsStartingPicture(window));
    // A few shots, so that the magazine shows a state of this run.
    screen_.Key(XK_space, true);
    ASSERT_TRUE(WaitForPicture(window, [&](const Picture& p) {
        int medals = CountMedals(p, game_);
        return medals >= 0 && medals <= 21;
    }));
    screen_.Key(XK_space, false);
    ASSERT_TRUE(Moving()) << "no enemy came to watch";

    Leave();
    Picture still;
    ASSERT_TRUE(Frozen(&still)) << "the game went on while its window was inactive";
    int medals = CountMedals(still, game_);
    EXPECT_GE(medals, 0);

    Return();
    EXPECT_TRUE(WaitForPicture(window, [&](const Picture& p) { return p != still; }))
        << "the game stayed still once its window was active again";
    // It goes on from where it stood: the same magazine, not a new game.
    EXPECT_EQ(medals, CountMedals(Last(), game_));

    // Closed while held, it ends as usual.
    Leave();
    ASSERT_TRUE(Frozen(&still));
    EXPECT_TRUE(CloseAndWait(game, window));
    EXPECT_EQ(0, game.ExitStatus());
}

INSTANTIATE_TEST_SUITE_P(Away, InactiveWindow,
                         ::testing::Values(AwayCase{"FocusElsewhere", Away::FocusElsewhere},
                                           AwayCase{"Minimised", Away::Minimised}),
                         [](const ::testing::TestParamInfo<AwayCase>& info) { return info.param.name; });

}  // namespace
