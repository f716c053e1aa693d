#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QWidget;

// The inputs the pages of "Configurações do Sistema" share.
namespace configuracao_sistema {

// "Sim", "Não".
const QStringList& simNao();

// Digits only; with `decimals`, up to two after a point or comma. A paste it refuses is told, naming
// `label`.
QLineEdit* numberEdit(bool decimals, const QString& label);
// The message of a refused paste into a number box of the window.
void tellRefusedNumberPaste(QLineEdit* edit, const QString& label, bool decimals);
// Letters typed become upper case, the cursor staying where it was.
QLineEdit* upperCaseEdit();
// A group holding one input with a caption after it ("%", "dias").
QGroupBox* boxed(const QString& title, QWidget* input, const QString& after = {});
// A drop-down of `items` with none chosen.
QComboBox* choices(const QStringList& items, bool editable = false);

} // namespace configuracao_sistema
