#include "gui/widgets/fbutton.h"

#include <QAbstractButton>
#include <QAction>
#include <QMap>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <vector>

FButton::FButton(const QString& name, const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {
    setObjectName(name);
    setAutoDefault(false);
    setMinimumHeight(28);
    setStyleSheet(
        "QPushButton { background: #2f4f6f; color: white; border: 1px solid #1d3246;"
        " padding: 4px 12px; }"
        "QPushButton:hover { background: #3f6f9a; }"
        "QPushButton:pressed { background: #1d3246; }"
        "QPushButton:disabled { background: #8a99a8; color: #dfe5ea; }"
        "QPushButton:focus { border: 1px solid #f0c040; }");
}

namespace {

// The letter a caption marks with "&", or nothing ("&&" is an ampersand).
QChar marked(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') return text[i + 1].toLower();
        ++i;
    }
    return {};
}

QString firstWord(const QString& text) {
    return text.section(' ', 0, 0, QString::SectionSkipEmpty);
}

// Where the accelerator goes: word starts first, then any letter; -1 when
// every letter is taken. A first word that several captions of the window
// begin with ("Set", "Define") tells them apart least: its letter comes
// after the other words' starts.
qsizetype freeLetter(const QString& text, const QSet<QChar>& taken, bool sharedFirstWord) {
    const auto isFree = [&](qsizetype i) {
        return text[i].isLetterOrNumber() && !taken.contains(text[i].toLower());
    };
    std::vector<qsizetype> starts;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if ((i == 0 || text[i - 1].isSpace()) && isFree(i)) starts.push_back(i);
    }
    if (sharedFirstWord && starts.size() > 1 && starts.front() == 0) {
        starts.push_back(starts.front());
        starts.erase(starts.begin());
    }
    if (!starts.empty()) return starts.front();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isFree(i)) return i;
    }
    return -1;
}

}  // namespace

void giveAccelerators(QWidget* window) {
    QSet<QChar> taken;
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        for (QAction* menu : bar->actions()) {
            if (const QChar letter = marked(menu->text()); !letter.isNull()) taken.insert(letter);
        }
    }
    QList<QAbstractButton*> unmarked;
    for (QAbstractButton* button : window->findChildren<QPushButton*>()) {
        // A button of another window (a dialog owned by this one) is that window's.
        if (button->window() != window || button->text().isEmpty()) continue;
        if (const QChar letter = marked(button->text()); !letter.isNull()) {
            taken.insert(letter);
        } else {
            unmarked << button;
        }
    }
    QMap<QString, int> firstWords;
    for (QAbstractButton* button : unmarked) ++firstWords[firstWord(button->text())];
    for (QAbstractButton* button : unmarked) {
        QString text = button->text();
        const bool shared = firstWords.value(firstWord(text)) > 1;
        text.replace("&", "&&");
        const qsizetype at = freeLetter(text, taken, shared);
        if (at < 0) continue;
        taken.insert(text[at].toLower());
        text.insert(at, '&');
        button->setText(text);
    }
}
