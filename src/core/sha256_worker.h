#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/sha256.h"

namespace fenwarp {

class InputFile;

// A SHA-256 taken on a thread of its own, so that a long stream is hashed
// while the caller goes on reading and writing it. The caller fills buffers
// it takes from `spare` and hands them over with `hash`; they come back as
// spares once hashed. At most `depth` buffers are ever in use, so the memory
// stays `depth` times the buffer size whatever the length of the stream.
// Bytes that stand in a file as they are to be hashed are read by the
// worker itself (`hash_file`), through one more buffer of its own.
class Sha256Worker {
  public:
    using Buffer = std::vector<char>;
    // Large enough that handing a buffer over costs next to nothing beside
    // hashing it, small enough that the memory stays a constant.
    static constexpr std::size_t buffer_size = 1 << 16;
    static constexpr std::size_t depth = 3;

    // Given a state taken earlier, goes on from it as if its bytes had been
    // handed over.
    explicit Sha256Worker(const std::optional<Sha256Midstate>& from = std::nullopt);
    ~Sha256Worker();
    Sha256Worker(const Sha256Worker&) = delete;
    Sha256Worker& operator=(const Sha256Worker&) = delete;

    // A buffer of `buffer_size` bytes of no particular content, for the caller
    // to fill and cut to what it filled; waits while every buffer is queued.
    Buffer spare();
    // Hashes the buffer's bytes after those handed over before. A worker
    // destroyed before `hex` drops what is still queued.
    void hash(Buffer buffer);
    // Hashes the bytes of `file` from `from` up to `to` (or its end, if
    // sooner) after those handed over before. The file must stay open until
    // `hex`.
    void hash_file(const InputFile& file, std::uintmax_t from, std::uintmax_t to);
    // Takes the state once everything handed over so far is hashed; it is
    // kept when that is a whole number of blocks. Only the first call counts.
    void take_midstate();
    // Waits for the queue to drain; the digest of everything handed over.
    // A file the worker failed to read throws its Error here.
    std::string hex();
    // After `hex`: the state `take_midstate` took, if it took one.
    const std::optional<Sha256Midstate>& midstate() const { return midstate_; }

  private:
    struct Item {
        enum class Kind { Bytes, File, Midstate } kind = Kind::Bytes;
        Buffer bytes;
        const InputFile* file = nullptr;
        std::uintmax_t from = 0;
        std::uintmax_t to = 0;
    };
    void run();
    void push(Item item);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Item> queued_;
    std::vector<Buffer> spares_;
    std::size_t handed_out_ = 0;
    bool busy_ = false;
    bool closing_ = false;
    bool midstate_asked_ = false;
    std::optional<Sha256Midstate> midstate_;
    std::exception_ptr failure_;
    Sha256 sha_;
    std::thread thread_;
};

// Bytes of any length handed to a worker in its buffers, in order.
class Sha256Feed {
  public:
    explicit Sha256Feed(Sha256Worker& sha);
    void add(std::string_view bytes);
    // Hands over everything added.
    void flush();
    // Hands over the whole blocks added, keeping the rest: the worker's state
    // after them can then be taken.
    void flush_whole_blocks();

  private:
    void hand_over(std::size_t bytes);

    Sha256Worker& sha_;
    Sha256Worker::Buffer buffer_;
    std::size_t used_ = 0;
};

}  // namespace fenwarp
