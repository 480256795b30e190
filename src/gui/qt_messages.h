#pragma once

#include <QString>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/messages.h"

class QWidget;

// Messages as modal boxes under the application title.
class QtMessages : public fenwarp::Messages {
  public:
    static constexpr const char* title = "Firmware Fenwarp";

    void show(const std::string& text,
              fenwarp::MessageKind kind = fenwarp::MessageKind::Information) override;

    // The parent of every box: the open modal dialog, else the main window.
    static QWidget* topWindow();
    // Asks a question under the application title, "No" the default; true
    // for "Yes". Only the views ask: they pass the answer to the core.
    static bool ask(const QString& question);
    // Asks a question with a button for each choice and one for the way
    // back, the default, which Escape also takes. The index of the choice
    // taken; nothing for the way back.
    static std::optional<std::size_t> choose(const QString& question,
                                             const std::vector<QString>& choices,
                                             const QString& back);
};

// Texts cross between the views and the core as UTF-8.
inline QString qstr(const std::string& text) {
    return QString::fromStdString(text);
}
inline std::string sstr(const QString& text) {
    return text.toStdString();
}

// Paths cross as UTF-16, which std::filesystem turns into the platform's own
// encoding both ways (UTF-8 here, wide characters on Windows).
inline std::filesystem::path toPath(const QString& text) {
    return std::filesystem::path(text.toStdU16String());
}
inline QString fromPath(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}
