/*
 * Runs SHA-256 on a thread of its own, fed through a deque under one mutex and one condition
 * variable that every wait shares. The thread takes items in queue order: byte buffers are hashed
 * and then kept as spares, file ranges are read through the thread's own buffer, and midstate
 * items record the state. Sha256Feed packs bytes of any length into spare buffers.
 */
#include "core/sha256_worker.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

namespace fenwarp {

Sha256Worker::Sha256Worker(const std::optional<Sha256Midstate>& from)
    : sha_(from ? Sha256(*from) : Sha256()), thread_([this] { run(); }) {}

Sha256Worker::~Sha256Worker() {
    {
        std::lock_guard lock(mutex_);
        // run returns on closing_ even with items still queued, so the join does not wait for
        // them.
        closing_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

Sha256Worker::Buffer Sha256Worker::spare() {
    std::unique_lock lock(mutex_);
    // A fresh buffer is made only while fewer than depth are out; after that the caller waits for
    // the worker to return one.
    changed_.wait(lock, [this] { return !spares_.empty() || handed_out_ < depth; });
    Buffer buffer;
    if (!spares_.empty()) {
        buffer = std::move(spares_.back());
        spares_.pop_back();
    } else {
        ++handed_out_;
    }
    buffer.resize(buffer_size);  // fills only what a short last piece left out
    return buffer;
}

void Sha256Worker::push(Item item) {
    {
        std::lock_guard lock(mutex_);
        queued_.push_back(std::move(item));
    }
    changed_.notify_all();
}

void Sha256Worker::hash(Buffer buffer) {
    push(Item{Item::Kind::Bytes, std::move(buffer)});
}

void Sha256Worker::hash_file(const InputFile& file, std::uintmax_t from, std::uintmax_t to) {
    push(Item{Item::Kind::File, {}, &file, from, to});
}

void Sha256Worker::take_midstate() {
    {
        std::lock_guard lock(mutex_);
        if (midstate_asked_) return;
        midstate_asked_ = true;
    }
    push(Item{Item::Kind::Midstate, {}});
}

std::string Sha256Worker::hex() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queued_.empty() && !busy_; });
    if (failure_) std::rethrow_exception(failure_);
    return sha_.hex();
}

void Sha256Worker::run() {
    Buffer file_buffer;  // only for hash_file
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !queued_.empty() || closing_; });
        if (closing_) return;  // a stream given up: the rest needs no digest
        Item item = std::move(queued_.front());
        queued_.pop_front();
        if (item.kind == Item::Kind::Midstate) {
            midstate_ = sha_.midstate();
            changed_.notify_all();
            continue;
        }
        // busy_ stays set while the lock is released, so hex cannot see an empty queue before this
        // item is hashed.
        busy_ = true;
        lock.unlock();
        if (item.kind == Item::Kind::Bytes) {
            sha_.update(std::string_view(item.bytes.data(), item.bytes.size()));
        } else if (!failure_) {
            try {
                if (file_buffer.empty()) file_buffer.resize(buffer_size);
                sha_.update_from(*item.file, item.from, item.to, file_buffer);
            } catch (...) {
                failure_ = std::current_exception();
            }
        }
        lock.lock();
        busy_ = false;
        if (item.kind == Item::Kind::Bytes) spares_.push_back(std::move(item.bytes));
        changed_.notify_all();
    }
}

Sha256Feed::Sha256Feed(Sha256Worker& sha) : sha_(sha), buffer_(sha.spare()) {}

void Sha256Feed::add(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t n = std::min(bytes.size(), buffer_.size() - used_);
        std::memcpy(buffer_.data() + used_, bytes.data(), n);
        used_ += n;
        bytes.remove_prefix(n);
        if (used_ == buffer_.size()) hand_over(used_);
    }
}

void Sha256Feed::flush() {
    hand_over(used_);
}

void Sha256Feed::flush_whole_blocks() {
    // Full buffers are whole blocks, so only this one needs cutting.
    const std::size_t whole = used_ - used_ % Sha256Midstate::block;
    // Example: with a 64-byte block and 100 bytes used, 64 bytes go over and the last 36 wait in
    // rest, then move to the front of the next spare.
    char rest[Sha256Midstate::block];
    const std::size_t left = used_ - whole;
    std::memcpy(rest, buffer_.data() + whole, left);
    hand_over(whole);
    std::memcpy(buffer_.data(), rest, left);
    used_ = left;
}

void Sha256Feed::hand_over(std::size_t bytes) {
    if (bytes == 0) return;
    buffer_.resize(bytes);
    sha_.hash(std::move(buffer_));
    buffer_ = sha_.spare();
    used_ = 0;
}

}  // namespace fenwarp
