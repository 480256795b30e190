#pragma once

#include <QDialog>

#include "core/messages.h"
#include "core/shell/session.h"
#include "gui/check/finding_view.h"

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// "SET COMMUNICATION": node identifiers, bit rates and the SDO timeout. A
// field takes its text into the editor when it is left (or its list item
// chosen), one undo step each; Cancel with changes asks before it discards
// them.
class TFpargen : public QDialog, public FindingView {
    Q_OBJECT
  public:
    TFpargen(fenwarp::Session& session, fenwarp::Messages& messages, QWidget* parent = nullptr);

    QDialog* dialog() override { return this; }
    // pargen.xml's findings.
    bool shows(const fenwarp::FindingTarget& target) const override;
    // Focuses the field of the finding's element, counted from 0 in document
    // order, when the dialog shows it.
    void locate(const fenwarp::FindingTarget& target) override;

    // Cancel, Escape and the title bar's close: with changes, asks first.
    void reject() override;
    // Closes without asking, the fields back to the last load or save.
    Q_INVOKABLE void discardChanges();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormShow();
    void BitBtn1Click();
    void showFields();
    // Takes what the fields show into the editor.
    void takeFields();
    void undo();
    void redo();
    void edited();
    void addEditMenu(QVBoxLayout* layout);

    fenwarp::Session& session_;
    fenwarp::Messages& messages_;
    QLineEdit* edit1_;
    QComboBox* comboBox1_;
    QLineEdit* edit2_;
    QComboBox* comboBox2_;
    QLineEdit* edit3_;
    QWidget* groupBox2_;
    QPushButton* ok_;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
};
