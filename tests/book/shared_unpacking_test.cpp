// The page and the search workers share one unpacking of a note they read at once.
#include "book/shared_unpacking.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <thread>

namespace qb {
namespace {

// Counts unpackings; the first one waits at a gate the test opens.
struct WatchedUnpacker {
    std::atomic<int> calls = 0;
    std::latch entered{1};
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();

    SharedUnpacking make() {
        return SharedUnpacking([this](std::span<const uint8_t> packed) {
            if (calls++ == 0) {
                entered.count_down();
                opened.wait();
            }
            return UnpackedContent{{packed.begin(), packed.end()}, {}};
        });
    }
};

TEST(SharedUnpacking, AskingWhileAnUnpackingRunsWaitsForItInsteadOfUnpackingAgain) {
    WatchedUnpacker watch;
    SharedUnpacking shared = watch.make();
    const SharedBytes note(std::vector<uint8_t>{1, 2, 3});
    auto first = std::async(std::launch::async, [&] { return shared.unpack(note); });
    watch.entered.wait();
    auto second = std::async(std::launch::async, [&] { return shared.unpack(note); });
    watch.gate.set_value();
    const auto a = first.get();
    const auto b = second.get();
    EXPECT_EQ(watch.calls, 1);
    EXPECT_EQ(a.get(), b.get()) << "one unpacking held by both";
    EXPECT_EQ(a->bytes, (std::vector<uint8_t>{1, 2, 3}));
}

TEST(SharedUnpacking, OtherNotesAndLaterRequestsUnpackOnTheirOwn) {
    WatchedUnpacker watch;
    watch.gate.set_value();
    SharedUnpacking shared = watch.make();
    const SharedBytes book(std::vector<uint8_t>{1, 2, 1, 2});
    // Two notes whose contents are equal bytes at different places are different notes.
    const SharedBytes note = book.slice(0, 2);
    const SharedBytes other = book.slice(2, 2);
    auto held = shared.unpack(note);
    EXPECT_EQ(shared.unpack(note).get(), held.get());
    EXPECT_NE(shared.unpack(other).get(), held.get());
    EXPECT_EQ(watch.calls, 2);
    held.reset();
    // Nothing is kept once nobody holds it.
    EXPECT_EQ(shared.unpack(note)->bytes, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(watch.calls, 3);
}

}  // namespace
}  // namespace qb
