#pragma once

#include <QList>
#include <QString>

#include <span>

class QGridLayout;
class QLineEdit;
class QWidget;
namespace db {
class Field;
class Money;
class Query;
} // namespace db
namespace ui {
class DbCurrencyEdit;
class DbEdit;
class DbMemo;
} // namespace ui

// A money column of the note and its label.
struct NfeValor {
    const char* campo;
    const char* rotulo;
};

// The inputs the NF-e editor's panels bind to the note's columns, each named after its column.
class NfeCampos {
public:
    explicit NfeCampos(db::Query& nota) : nota_(nota) {}

    // A text input of the column, or `e` bound the same way.
    ui::DbEdit* edit(QWidget* parent, const char* campo, ui::DbEdit* e = nullptr) const;
    // A money input of the column, shown with two decimals.
    ui::DbCurrencyEdit* valor(QWidget* parent, const char* campo) const;
    // A memo of the column; `somenteLeitura` for what only the NF-e program writes.
    ui::DbMemo* memo(QWidget* parent, const char* campo, bool somenteLeitura) const;
    // Money inputs of `lista`, `porLinha` to a row, each under its label, from the grid's first row.
    QList<ui::DbCurrencyEdit*> valores(QGridLayout* g, QWidget* parent, std::span<const NfeValor> lista,
                                       int porLinha, bool somenteLeitura) const;

    // `e` read-only and passed over by the focus.
    static ui::DbEdit* leitura(ui::DbEdit* e);
    static void rotulo(QGridLayout* g, QWidget* parent, const QString& texto, int linha, int coluna);
    // A name shown beside a key, never typed into.
    static QLineEdit* nome(QWidget* parent, const QString& nome);
    // The column's amount, zero when empty.
    static db::Money dinheiro(db::Field& f);

private:
    db::Query& nota_;
};
