#pragma once

#include "CadModeloU.h"
#include "Query.h"

#include <QList>
#include <QStringList>
#include <memory>
#include <vector>

class FieldGrid;
class QLineEdit;
class QVBoxLayout;

// The record editor of a tax group: rate edits that select their text when entered and take only what
// Filtra_Tecla_Numerica lets through, and CST boxes listing given codes of one tax.
class GrupoTributarioEditor : public TFCadModelo {
    Q_OBJECT
public:
    GrupoTributarioEditor();
    ~GrupoTributarioEditor() override;

protected:
    // The header of an IPI or PIS/COFINS group: "Descrição" and the read-only "Código"; the description.
    ui::DbEdit* cabecalho(QVBoxLayout* body);
    // A rate edit on the grid (beside the last input when asked).
    ui::DbEdit* taxa(FieldGrid& grid, const QString& rotulo, const QString& campo, bool beside = false);
    // A list of the codes of one tax, each shown as the code, " - " and the description, ordered by that
    // text; opened with the window.
    db::Query* listaCst(const QString& imposto, const QStringList& codigos);
    // A list of any statement, opened with the window.
    db::Query* lista(const QString& sql);
    // The active natures of one kind, opened with the window.
    db::Query* naturezas(const QString& tipo);
    // A CST box over a list.
    ui::DbLookupCombo* caixaCst(FieldGrid& grid, const QString& rotulo, const QString& campo,
                                db::Query* lista);

    void FormShow() override;
    void FormClose() override;
    void qryTabelaAfterInsert() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QList<QLineEdit*> taxas_;
    std::vector<std::unique_ptr<db::Query>> listas_;
};
