#pragma once

class QDialog;
class QWidget;

// The keys every window of the program offers: an Alt accelerator on each
// of its buttons and, in a dialog, F1 to open the help over it.
void addWindowKeys(QWidget* window, QDialog* help);
