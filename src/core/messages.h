#pragma once

#include <string>
#include <vector>

namespace fenwarp {

// How a message box presents itself; the firmware dialog uses error boxes.
enum class MessageKind { Information, Error };

// The one way the core tells the user something: a modal box in the GUI,
// stderr in the CLI, a recorder in tests.
class Messages {
  public:
    virtual ~Messages() = default;
    virtual void show(const std::string& text, MessageKind kind = MessageKind::Information) = 0;
};

// Keeps every message in order; for tests and for callers that report later.
class MessageRecorder : public Messages {
  public:
    void show(const std::string& text, MessageKind kind = MessageKind::Information) override {
        texts.push_back(text);
        kinds.push_back(kind);
    }
    void clear() {
        texts.clear();
        kinds.clear();
    }

    std::vector<std::string> texts;
    std::vector<MessageKind> kinds;
};

// Holds messages back and passes them on, in order, when released or when it
// ends: work done while the project is held must not wait for the user to
// read a message box.
class HeldMessages : public Messages {
  public:
    explicit HeldMessages(Messages& to) : to_(to) {}
    ~HeldMessages() override { release(); }
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

    void show(const std::string& text, MessageKind kind = MessageKind::Information) override {
        held_.texts.push_back(text);
        held_.kinds.push_back(kind);
    }
    void release() {
        for (std::size_t i = 0; i < held_.texts.size(); ++i)
            to_.show(held_.texts[i], held_.kinds[i]);
        held_.clear();
    }

  private:
    Messages& to_;
    MessageRecorder held_;
};

}  // namespace fenwarp
