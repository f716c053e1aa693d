/*
 * Lists the installments of the movement group shown in the editor and hands the picked one back
 * to the editor to open. The group and the row to stand on come from the editor's current record
 * each time abreParcelas runs; a pick goes out through Abre_Parcela. monta has to run before
 * mostraCarregando, which uses the label created there.
 */
#include "MovimentoVisualizacaoParcelas.h"

#include "CadMovimentoU.h"
#include "DbGrid.h"
#include "GridWidth.h"
#include "ListWidgets.h"
#include "ModuloU.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QSplitter>
#include <QTimer>
#include <optional>

namespace {

const QString kParcelasMov =
    "select * from TBL_MOVIMENTO\nWhere CH_MOV_PARC1 = :cod and EXCLUSAO='N'\nOrder by Parcela";

} // namespace

// The query runs on the editor's own transaction, so it also sees installment changes posted there
// but not yet committed.
MovimentoVisualizacaoParcelas::MovimentoVisualizacaoParcelas(TFCadMovimento& editor)
    : qryMovParc(&Modulo->Conect, &editor.ibtTabela), editor_(editor) {
    qryMovParc.setSQL(kParcelasMov);
}

void MovimentoVisualizacaoParcelas::monta(QSplitter* divisor) {
    auto* parcelas = new QWidget(divisor);
    auto* parcelasLayout = new QGridLayout(parcelas);
    parcelasLayout->setContentsMargins(0, 0, 0, 0);
    parcelasLayout->addWidget(new QLabel("Vizualização de Parcelas", parcelas), 0, 0);
    auto* modeloParcelas = new list_widgets::ListGridModel;
    grdParcelas = new ui::DbGrid(modeloParcelas, parcelas);
    grdParcelas->setObjectName("grdParcelas");
    grdParcelas->setQuery(&qryMovParc);
    // settled rows in the light 3D colour, open ones white, the current one blue with white text
    modeloParcelas->rowColours = [modeloParcelas](int linha) {
        using Cores = list_widgets::ListGridModel::RowColours;
        // Tested before BAIXA, so a settled installment that is also the current row turns blue
        // instead of shaded.
        if (linha == modeloParcelas->currentRow()) return std::optional<Cores>(Cores{Qt::blue, Qt::white});
        if (modeloParcelas->value(linha, "BAIXA").toString() == "S")
            return std::optional<Cores>(Cores{QApplication::palette().color(QPalette::Midlight), Qt::black});
        return std::optional<Cores>(Cores{Qt::white, Qt::black});
    };
    QPalette selecao = grdParcelas->palette();
    selecao.setColor(QPalette::Highlight, Qt::blue);
    selecao.setColor(QPalette::HighlightedText, Qt::white);
    grdParcelas->setPalette(selecao);
    // The columns are set before the minimum width, which is worked out from them.
    grdParcelas->setColumns({{"PARCELA", "Parc.", 5},
                             {"DT_VENCIMENTO", "Venc.", 10},
                             {"VALOR_TOTAL", "Valor", 10, {}, "#0.00"},
                             {"BAIXA", "Baixado", 7}});
    // every column whole beside the pages: the divider gives the installments no less
    grdParcelas->setMinimumWidth(ui::wholeColumnsWidth(grdParcelas));
    parcelasLayout->addWidget(grdParcelas, 1, 0);
    pnCarregando = new QLabel(parcelas);
    pnCarregando->setObjectName("pnCarregando");
    pnCarregando->setAlignment(Qt::AlignCenter);
    pnCarregando->setStyleSheet("QLabel { background: palette(window); font-weight: bold; }");
    pnCarregando->hide();
    // Placed in the grid's own cell (1, 0), so the notice covers the grid instead of taking space
    // beside it.
    parcelasLayout->addWidget(pnCarregando, 1, 0);

    // Works on the query's current row, not on an argument of the signal; with the query closed or
    // empty it does nothing.
    auto abreLinha = [this] {
        TForm::runGuarded([this] {
            if (qryMovParc.Active() && !qryMovParc.IsEmpty())
                editor_.Abre_Parcela(qryMovParc.FieldByName("COD_MOVIMENTO").AsInteger());
        });
    };
    connect(grdParcelas, &ui::DbGrid::rowDoubleClicked, this, abreLinha);
    connect(grdParcelas, &ui::DbGrid::enterPressed, this, abreLinha);
}

void MovimentoVisualizacaoParcelas::abreParcelas() {
    qryMovParc.Close();
    const bool temRegistro = editor_.qryTabela.Active() && !editor_.qryTabela.IsEmpty();
    // With no record in the editor, group 0 is queried, so the previous group's rows do not stay
    // in the grid.
    const int grupo = temRegistro ? editor_.field("CH_MOV_PARC1").AsInteger() : 0;
    qryMovParc.ParamByName("cod").setAsInteger(grupo);
    qryMovParc.Open();
    const int parcela = temRegistro ? editor_.field("PARCELA").AsInteger() : 0;
    if (!qryMovParc.IsEmpty()) qryMovParc.Locate("PARCELA", parcela);
}

void MovimentoVisualizacaoParcelas::mostraCarregando(const QString& parcela) {
    pnCarregando->setText("CARREGANDO\n\nParcela: " + parcela);
    pnCarregando->show();
    pnCarregando->raise();
    // The label is the timer's context object, so Qt drops the call if the label is destroyed
    // within the second.
    QTimer::singleShot(1000, pnCarregando, &QWidget::hide);
}
