#pragma once

#include <functional>

#include "CadDocumentoU.h"

#include "QueryTableModel.h"

#include <QList>

class FieldGrid;
class QAbstractButton;
class QEvent;
class QTabWidget;
class QToolButton;
class TLookupField;
namespace ui {
class DbCheckBox;
class DbCurrencyEdit;
class DbGrid;
class DbRadioGroup;
} // namespace ui

// What the purchase and the goods return/entry editors share: a TBL_COMPRA header whose product lines
// (qryItensCompra) are the editor's own record, posted through the purchase line rules, with the line
// grid, its buttons and keys, and the header's defaults. The database keeps the totals from the lines.
class TFCadCompraBase : public TFCadDocumento {
    Q_OBJECT
public:
    ~TFCadCompraBase() override;

    db::Query qryItensCompra;
    db::UpdateSql upItensCompra{"TBL_ITENS_COMPRA", {"CODIGO"}};

    ui::DbRadioGroup* rgTipo = nullptr;
    TLookupField* edFornecedor = nullptr;
    TLookupField* edVendedor = nullptr;
    TLookupField* edTransportador = nullptr;
    TLookupField* edCondPag = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QTabWidget* PageControl2 = nullptr;
    QWidget* TabParcelas = nullptr;
    QWidget* TabAgenda = nullptr;
    ui::DbGrid* DBGrid1 = nullptr;
    QAbstractButton* sbIncluir = nullptr;
    QAbstractButton* sbEditar = nullptr;
    QAbstractButton* sbExcluir = nullptr;
    QToolButton* SpeedButton1 = nullptr; // first line
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr; // last line
    ui::DbCheckBox* cbPag = nullptr;
    ui::DbCurrencyEdit* edTotalNF = nullptr;

    // "ITENS": the line record qryItensCompra.
    QObject* Linhas(const QString& tipo) override;

    // The line buttons; the line dialog opens modally on the line record.
    void sbIncluirClick();
    void sbEditarClick();
    void sbExcluirClick();

    // The document's key: the header's CODIGO, 0 before its first post.
    int codigoDocumento();

protected:
    // A new header's TIPO and TIPO_COMPRA_NFENTRADA; the number prefix of a document saved without one.
    TFCadCompraBase(QString tipo, QString tipoEntrada, QString prefixo);

    void FormShow() override;
    void qryTabelaAfterInsert() override;
    void qryTabelaBeforePost() override;
    void qryTabelaAfterPost() override;
    void Apos_Rateio() override;

    // The line record, its grid columns, buttons and keys.
    void setUpLines(const QList<ui::GridColumn>& colunas);
    // From here on the lines (and documentoMostrado) follow the shown key: call once all is built.
    void followShownKey();
    // Shows the line dialog modally on the line record.
    virtual void abreDialogoLinha() = 0;
    // The shown key changed: what else follows it, before the lines.
    virtual void documentoMostrado() {}

    // Panel2's body: the header's place on top, returned; the tabs follow in Panel2's layout.
    QWidget* corpo();
    // The upper tabs both entry editors start with, in a new PageControl1 in `p`'s layout: the products
    // page `produtos` builds, the complementary information, the freight mode with the carrier lookup
    // (captioned `rotuloTransportadora`).
    void abasSuperiores(QWidget* p, const std::function<QWidget*()>& produtos,
                        const QString& rotuloTransportadora);
    // The lower tabs both end with, in a new PageControl2 in `p`'s layout: the movement and totals page,
    // its side (stretch `pesoLado`: the payment condition, then what `lado` adds) beside the totals
    // `totais` builds (stretch `pesoTotais`), and the installments page. Returns the side.
    QWidget* abasInferiores(QWidget* p, int pesoLado, const std::function<void(FieldGrid&)>& lado,
                            const std::function<QWidget*(QWidget* mov)>& totais, int pesoTotais);
    // The lookups in the order both post them: the other party `parte` (its search and texts are the
    // editor's), the responsible buyer, the carrier (labelled `rotuloTransportadora`; Backspace empties
    // it) and the payment condition.
    void pesquisas(const Pesquisa& parte, const QString& rotuloTransportadora);

    void reopenLines(const QVariant& locate = {});
    QVariant currentLine();
    // Follows the shown key again even when it is the one shown before (the lines are re-read).
    void showKeyAgain();

    bool importando_ = false; // posts of an import commit only at its end

private:
    void dbeCodigoChange();
    // Puts the header's pending change through its checks; false when refused.
    bool postHeader();
    void openLineDialog();
    void lineChanged();
    // Insert, Enter and Delete in the lines grid; the line buttons follow its focus.
    bool gridEvent(QEvent* event);

    const QString tipo_;
    const QString tipoEntrada_;
    const QString prefixo_;
    QVariant shownKey_;
    bool keyShown_ = false;
};
