#include "core/sha256_worker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/error.h"
#include "core/input_file.h"
#include "test_support.h"

namespace fenwarp {
namespace {

std::string bytes_of(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>(i * 131 + i / 7);
    return text;
}

// Pieces of every size, many more than the worker holds at once, give the
// digest of their concatenation, in the order they were handed over.
TEST(Sha256WorkerTest, DigestsThePiecesInOrder) {
    std::string whole;
    Sha256Worker worker;
    for (std::size_t n = 0; n < 40; ++n) {
        Sha256Worker::Buffer piece = worker.spare();
        ASSERT_EQ(piece.size(), Sha256Worker::buffer_size);
        const std::size_t size = (n * 7919) % piece.size();
        for (std::size_t i = 0; i < size; ++i) piece[i] = static_cast<char>(n * 31 + i);
        piece.resize(size);
        whole.append(piece.data(), size);
        worker.hash(std::move(piece));
    }
    EXPECT_EQ(worker.hex(), sha256_hex(whole));
    EXPECT_EQ(Sha256Worker().hex(), sha256_hex(""));
}

// A stream given up part way ends without waiting for its queue.
TEST(Sha256WorkerTest, EndsWithPiecesStillQueued) {
    Sha256Worker worker;
    for (std::size_t n = 0; n < Sha256Worker::depth; ++n) worker.hash(worker.spare());
}

// A digest taken on from the state after a whole number of blocks is the
// digest of the whole; the state goes through its text and back.
TEST(Sha256MidstateTest, GoesOnWhereTheStateWasTaken) {
    const std::string text = bytes_of(5000);
    for (std::size_t cut : {0u, 64u, 640u, 4992u}) {
        Sha256 head;
        head.update(std::string_view(text).substr(0, cut));
        const std::optional<Sha256Midstate> state = head.midstate();
        ASSERT_TRUE(state) << cut;
        EXPECT_EQ(state->bytes, cut);
        const auto again = Sha256Midstate::from_hex(state->bytes, state->words_hex());
        ASSERT_TRUE(again) << cut;
        EXPECT_EQ(*again, *state);
        Sha256 rest(*again);
        rest.update(std::string_view(text).substr(cut));
        EXPECT_EQ(rest.size(), text.size());
        EXPECT_EQ(rest.hex(), sha256_hex(text)) << cut;
    }
    Sha256 partial;
    partial.update("abc");
    EXPECT_FALSE(partial.midstate());
}

TEST(Sha256MidstateTest, RefusesWhatIsNoState) {
    const std::string words(64, 'a');
    EXPECT_TRUE(Sha256Midstate::from_hex(128, words));
    EXPECT_FALSE(Sha256Midstate::from_hex(100, words));                 // not whole blocks
    EXPECT_FALSE(Sha256Midstate::from_hex(128, words.substr(1)));       // short
    EXPECT_FALSE(Sha256Midstate::from_hex(128, std::string(64, 'A')));  // not as written
    EXPECT_FALSE(Sha256Midstate::from_hex(128, std::string(63, 'a') + "g"));
}

// Buffers, ranges of a file read by the worker, and the state taken between
// them, in the order given; a range past the file's end stops at its end.
TEST(Sha256WorkerTest, ReadsFileRangesInTurnAndTakesTheStateBetween) {
    test::TempDir dir;
    const std::string file_text = bytes_of(200000);
    test::write_file(dir / "f", file_text);
    InputFile file(dir / "f");
    const std::string head = bytes_of(130);
    Sha256Worker worker;
    Sha256Feed feed(worker);
    feed.add(head);
    feed.flush_whole_blocks();  // 128 bytes, 2 kept back
    worker.take_midstate();
    feed.flush();
    worker.hash_file(file, 10, 150000);
    worker.hash_file(file, 190000, 900000);
    const std::string expected =
        head + file_text.substr(10, 150000 - 10) + file_text.substr(190000);
    EXPECT_EQ(worker.hex(), sha256_hex(expected));
    ASSERT_TRUE(worker.midstate());
    EXPECT_EQ(worker.midstate()->bytes, 128u);
    Sha256 from_state(*worker.midstate());
    from_state.update(expected.substr(128));
    EXPECT_EQ(from_state.hex(), sha256_hex(expected));
}

}  // namespace
}  // namespace fenwarp
