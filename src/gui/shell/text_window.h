#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

// A window that shows a text to read and copy: a heading line, the text,
// read-only but selectable, in a fixed-width font so that its columns line
// up, and "Copy" (the whole text to the clipboard) and "Close".
class TextWindow : public QDialog {
    Q_OBJECT
  public:
    TextWindow(const QString& name, const QString& caption, const QString& textName,
               QWidget* parent = nullptr);

    void setHeading(const QString& heading);
    void setText(const QString& text);
    QString text() const;

  public slots:
    void CopyClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QLabel* heading_;
    QPlainTextEdit* text_;
};
