/*
 * Shows one day's cash sheet with its lines and keeps the two in step. openRecord opens the sheet
 * by date, and the query's signals lead to folhaMostrada, which works out the balance, decides
 * whether the lines may change and loads them. Posting a line passes through
 * qryMovCaixaBeforePost, which checks it and sets its sign and key. linhaGravada then commits and
 * reads the sheet again, so the header follows the stored totals. The sheet query and the line
 * query share one transaction.
 */
#include "CadCaixaU.h"

#include "CaixaDiario.h"
#include "CaixasLeitura.h"
#include "Clock.h"
#include "DbEdit.h"
#include "FieldGrid.h"
#include "GeralU.h"
#include "GradeDigitavel.h"
#include "LtCaixaU.h"
#include "ModuloU.h"
#include "RowButtons.h"

#include <QLabel>

namespace {

const QString kLinhasFolha = "Select * from TBL_MOVCAIXA\nwhere CHDATA = :cod";
const QStringList kColunasLinhaCaixa = {"DESCRICAO", "TIPO", "VALOR"};

} // namespace

const EditorSpec& TFCadCaixa::Spec() {
    static const EditorSpec spec{
        "Controle de Caixa",
        kScreen,
        "Select SALDOANTERIOR, DATA, ENTRADADIA, SAIDADIA\nfrom TBL_CAIXA\nWhere DATA = :cod",
        "TBL_CAIXA",
        "DATA",
        QString()};
    return spec;
}

TFCadCaixa::TFCadCaixa() : qryMovCaixa(&Modulo->Conect, &ibtTabela) {
    setObjectName("FCadCaixa");
    applySpec(Spec());
    for (QToolButton* b : {spIncluir, spEditar, spSalvar, spExcluir, spCancelar})
        b->hide();

    FieldGrid grid(Panel2, &qryTabela);
    lbTotaisDia = grid.add(QString(), new QLabel("Totais do dia Base", Panel2));
    lbTotaisDia->setObjectName("lbTotaisDia");
    lbTotaisDia->setStyleSheet("font-weight: bold;");
    edData = grid.field("Data", "DATA");
    edData->setStyleSheet("font-weight: bold;");
    edSaldoAnterior = grid.field("Saldo Anterior", "SALDOANTERIOR");
    edEntrada = grid.beside("Entrada", "ENTRADADIA");
    edSaida = grid.beside("Saida", "SAIDADIA");
    lbSaldo = grid.add("Saldo", new QLabel(Panel2), true);
    lbSaldo->setObjectName("lbSaldo");
    lbSaldo->setMinimumWidth(110);
    lbSaldo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbSaldo->setStyleSheet(
        "font-weight: bold; background-color: #FFF8C0; border: 1px solid gray; padding: 2px;");
    // The database keeps the sheet's figures from its lines; a typed figure would be replaced by them.
    for (ui::DbEdit* e : {edData, edSaldoAnterior, edEntrada, edSaida}) {
        caixasSoLeitura({e});
    }
    for (const char* campo : {"SALDOANTERIOR", "ENTRADADIA", "SAIDADIA"}) {
        field(campo).DisplayFormat = "#.00";
        field(campo).Alignment = Qt::AlignRight;
    }
    field("DATA").DisplayFormat = "dd/MM/yyyy";

    lbMovimentacoes = grid.add(QString(), new QLabel("Movimentações do Dia (Desativado)", Panel2));
    lbMovimentacoes->setObjectName("lbMovimentacoes");
    lbMovimentacoes->setStyleSheet("font-weight: bold;");
    GridMov = new GradeDigitavel(Panel2);
    GridMov->setObjectName("GridMov");
    // a debit line shows its stored value with its sign
    GridMov->setSignedColumns({"VALOR"});
    Botoes = grid.add(QString(), new RowButtons("sp_mov_", qryMovCaixa, GridMov, Panel2));
    // The row buttons follow the same flag as the grid, so an older day's lines cannot be changed
    // through them either.
    Botoes->active = [this] { return ativas_ && qryMovCaixa.Active(); };
    GridMov->confirmaAntes(Botoes->salvar);
    grid.add(QString(), GridMov);
    GridMov->setMinimumHeight(200);

    qryMovCaixa.setSQL(kLinhasFolha);
    upMovCaixa.setTable("TBL_MOVCAIXA", {"CODIGO"});
    qryMovCaixa.setUpdateObject(&upMovCaixa);
    // Preparing makes the fields known before any sheet is opened, so their labels and formats can
    // be set here once.
    qryMovCaixa.Prepare();
    qryMovCaixa.FieldByName("CODIGO").Visible = false;
    qryMovCaixa.FieldByName("CHDATA").Visible = false;
    qryMovCaixa.FieldByName("DESCRICAO").DisplayLabel = "Descrição";
    qryMovCaixa.FieldByName("TIPO").DisplayLabel = "Tipo";
    qryMovCaixa.FieldByName("VALOR").DisplayLabel = "Valor";
    qryMovCaixa.FieldByName("VALOR").DisplayFormat = "#.00";
    GridMov->setQuery(&qryMovCaixa);
    // The check runs before the row is written, while the commit and the new totals follow a
    // successful post or delete.
    qryMovCaixa.BeforePost = [this](db::Query&) { qryMovCaixaBeforePost(); };
    qryMovCaixa.AfterPost = [this](db::Query&) { linhaGravada(); };
    qryMovCaixa.AfterDelete = [this](db::Query&) { linhaGravada(); };

    // Both signals can arrive for the same sheet; folhaMostrada compares dates and does not reload
    // lines that are already shown.
    connect(&qryTabela, &db::Query::rowsReset, this, [this] { runGuarded([this] { folhaMostrada(); }); });
    connect(&qryTabela, &db::Query::currentChanged, this,
            [this] { runGuarded([this] { folhaMostrada(); }); });
}

QDate TFCadCaixa::dataFolha() {
    // With no sheet open the result is an invalid date, which callers test with isValid.
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return {};
    return keyField().AsDate();
}

void TFCadCaixa::openRecord() {
    if (Qry_Navegacao) dsNavegacao = Qry_Navegacao;
    qryTabela.Close();
    if (Inclusao) {
        // Today's sheet is written at once; one another workstation wrote meanwhile is opened instead.
        Data_Caixa = os::Clock::today();
        qryTabela.ParamByName("cod").setValue(Data_Caixa);
        qryTabela.Open();
        // The insert happens only when today has no sheet yet, so opening a new one twice on the
        // same day leads to the same row.
        if (qryTabela.IsEmpty()) {
            qryTabela.Append();
            keyField().setValue(Data_Caixa);
            qryTabela.Post();
        }
        // Closed so that the shared open below reads the row as the database stored it, not as it
        // was filled in here.
        qryTabela.Close();
    }
    qryTabela.ParamByName("cod").setValue(Data_Caixa);
    qryTabela.Open();
}

// Refreshes the balance and the weekday at every call, but reloads the lines only when the date
// has changed or their query is closed.
void TFCadCaixa::folhaMostrada() {
    const QDate data = dataFolha();
    const db::Money saldo = qryTabela.Active() && !qryTabela.IsEmpty()
                                ? CaixaDiario::saldo(qryTabela.FieldByName("SALDOANTERIOR").Value(),
                                                     qryTabela.FieldByName("ENTRADADIA").Value(),
                                                     qryTabela.FieldByName("SAIDADIA").Value())
                                : db::Money();
    lbSaldo->setText(CaixaDiario::texto(saldo));
    lbTotaisDia->setText(data.isValid() ? "Totais do dia Base (" + CaixaDiario::diaSemana(data) + ")"
                                        : QString("Totais do dia Base"));
    // When linhaGravada has read the same day again, the work ends here with a fresh header and
    // the line grid left open.
    if (data == dataMostrada_ && qryMovCaixa.Active()) return;
    dataMostrada_ = data;

    const QDate ultima = TFLtCaixa::Ultima_Data();
    // If the latest sheet is 10 May, the sheet of 9 May is read-only and that of 10 May can be
    // changed.
    ativas_ = !(data.isValid() && ultima.isValid() && data < ultima);
    lbMovimentacoes->setText(ativas_ ? "Movimentações do Dia (Ativado)"
                                     : "Movimentações do Dia (Desativado)");
    if (ativas_) {
        GridMov->setEditableColumns(kColunasLinhaCaixa);
        GridMov->setSelectionBehavior(QAbstractItemView::SelectItems);
    } else {
        GridMov->setEditableColumns({});
        GridMov->setEditTriggers(QAbstractItemView::NoEditTriggers);
        GridMov->setSelectionBehavior(QAbstractItemView::SelectRows);
    }

    // A line still being typed belongs to the sheet being left, so it is dropped before the rows
    // are exchanged.
    if (qryMovCaixa.State() != db::DataSetState::Browse && qryMovCaixa.Active()) qryMovCaixa.Cancel();
    qryMovCaixa.Close();
    // The line query is opened even without a sheet, with a fixed date standing in for the missing
    // key.
    qryMovCaixa.ParamByName("cod").setValue(data.isValid() ? QVariant(data) : QVariant(QDate(1899, 12, 30)));
    qryMovCaixa.Open();
}

// Works in a fixed order: refuse, check, set the sign, then give a new line its key. Any Abort
// keeps the row from being written.
void TFCadCaixa::qryMovCaixaBeforePost() {
    if (!ativas_) db::Abort(); // an older day's lines are read-only
    db::Field& tipo = qryMovCaixa.FieldByName("TIPO");
    db::Field& descricao = qryMovCaixa.FieldByName("DESCRICAO");
    db::Field& valor = qryMovCaixa.FieldByName("VALOR");
    // An empty value column becomes zero here, which confere reports as a missing value.
    const db::Money quantia = CaixaDiario::valor(valor.Value());
    const CaixaDiario::Falha falha = CaixaDiario::confere(tipo.AsString(), descricao.AsString(), quantia);
    if (falha != CaixaDiario::Falha::Nenhuma) {
        Mensagem(CaixaDiario::mensagem(falha), MessageKind::Erro);
        // The failed check names the column, and the loop puts the cursor on that cell of the
        // current row so the user can correct it.
        const QString coluna = falha == CaixaDiario::Falha::Tipo        ? "TIPO"
                               : falha == CaixaDiario::Falha::Descricao ? "DESCRICAO"
                                                                        : "VALOR";
        GridMov->setFocus();
        for (int c = 0; c < GridMov->queryModel()->columnCount(); ++c)
            if (GridMov->queryModel()->fieldName(c) == coluna)
                GridMov->setCurrentIndex(GridMov->queryModel()->index(GridMov->currentIndex().row(), c));
        db::Abort();
    }
    // The sign follows the type, whatever the user typed: 50 with type D is stored as -50, and -50
    // with type C as 50.
    valor.setValue(CaixaDiario::valorComSinal(tipo.AsString(), quantia).toDouble());
    db::Field& codigo = qryMovCaixa.FieldByName("CODIGO");
    // A null or zero code marks a new line. Its code is drawn after the checks, so a refused line
    // uses none up; an existing line keeps its code and its date.
    if (codigo.IsNull() || codigo.AsInteger() == 0) {
        qryMovCaixa.FieldByName("CHDATA").setValue(dataFolha());
        codigo.setValue(Modulo->Gera_codigo("COD_MOVCAIXA"));
    }
}

// A line is durable once posted or deleted; the sheet is read again for the totals the database keeps.
void TFCadCaixa::linhaGravada() {
    commitRetaining();
    // The date must be taken before Close, because dataFolha returns an invalid date once the
    // query is closed.
    const QDate data = dataFolha();
    qryTabela.Close();
    qryTabela.ParamByName("cod").setValue(data);
    qryTabela.Open();
}

// The four moves are swapped in pairs. With rows 12, 11 and 10 May, "Primeiro" must reach 10 May,
// which is the list's last row.
void TFCadCaixa::acPrimeiroExecute() {
    TFCadModelo::acUltimoExecute();
}
void TFCadCaixa::acAnteriorExecute() {
    TFCadModelo::acProximoExecute();
}
void TFCadCaixa::acProximoExecute() {
    TFCadModelo::acAnteriorExecute();
}
void TFCadCaixa::acUltimoExecute() {
    TFCadModelo::acPrimeiroExecute();
}

// A line still being typed is dropped; the closing question concerns only the sheet.
bool TFCadCaixa::FormCloseQuery() {
    runGuarded([this] {
        if (qryMovCaixa.Active() && qryMovCaixa.State() != db::DataSetState::Browse) qryMovCaixa.Cancel();
    });
    return TFCadModelo::FormCloseQuery();
}

void TFCadCaixa::FormClose() {
    TFCadModelo::FormClose();
    runGuarded([this] { qryMovCaixa.Close(); });
    // With the date forgotten and the line query closed, showing the same day again loads its
    // lines afresh.
    dataMostrada_ = QDate();
}
