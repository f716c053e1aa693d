/*
 * Lists the daily sheets and decides which of them may be created or deleted. Both actions ask
 * Ultima_Data for the latest stored day and compare against it. Creating and editing meet in
 * abreCaixa, which opens the editor and then has Atualiza_QPrincipal re-read the list and move to
 * the saved day. The refusals count on db::Abort leaving the handler, since the code after them
 * assumes their test failed.
 */
#include "LtCaixaU.h"
#include "CadModeloU.h"

#include "Clock.h"
#include "DbError.h"
#include "DbGrid.h"
#include "EditorRequest.h"
#include "Field.h"
#include "GeralU.h"
#include "ListWidgets.h"
#include "ModuloU.h"

const ListSpec& TFLtCaixa::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Controle diário de caixa";
        s.screen = kScreen;
        // TOTAL is a plain sum because outflows are stored negative. It is null as soon as one of
        // the three columns is.
        s.query.select =
            "DATA, SALDOANTERIOR, ENTRADADIA, SAIDADIA, (SALDOANTERIOR+ENTRADADIA+SAIDADIA) AS TOTAL";
        s.query.from = "TBL_CAIXA";
        s.query.orderBy = "DATA DESC";
        s.table = "TBL_CAIXA";
        s.key = "DATA";
        s.columns = {{"DATA", "Data Base", SearchKind::Date, 12},
                     {"SALDOANTERIOR", "Saldo Anterior", SearchKind::None, 14},
                     {"ENTRADADIA", "Entrada Dia", SearchKind::None, 14},
                     {"SAIDADIA", "Saída Dia", SearchKind::None, 14},
                     {"TOTAL", "Total", SearchKind::None, 14}};
        s.deleteSql = "delete from TBL_CAIXA\nwhere\n  DATA = :OLD_DATA";
        s.editorClass = "TFCadCaixa";
        s.namedColumnsOnly = true;
        return s;
    }();
    return spec;
}

TFLtCaixa::TFLtCaixa() : TFLtModelo(Spec()) {
    setObjectName("FLtCaixa");
    keyFieldName = "DATA";
    for (const char* campo : {"SALDOANTERIOR", "ENTRADADIA", "SAIDADIA", "TOTAL"})
        field(campo).DisplayFormat = "#.00";
    // The cast is unchecked: it holds only while the grid's model is a ListGridModel.
    static_cast<list_widgets::ListGridModel*>(Grid1->queryModel())->boldColumns = {"TOTAL"};
}

QDate TFLtCaixa::Ultima_Data() {
    db::Query& q = Modulo->QAux;
    Modulo->FechaAux(q);
    q.setSQL("Select Max(Data) AS DATA\nFrom TBL_CAIXA");
    q.Open();
    // Max over an empty table still returns one row, holding null, so the column is tested and not
    // the row count. The date is copied out before the shared query is released.
    const QDate data = q.FieldByName("DATA").IsNull() ? QDate() : q.FieldByName("DATA").AsDate();
    Modulo->FechaAux(q);
    return data;
}

void TFLtCaixa::FormShow() {
    Filtro_Fixo.clear();
    TFLtModelo::FormShow();
    runGuarded([this] {
        // The order is DATA DESC, so the first row is the newest sheet.
        if (qryPrincipal.Active()) qryPrincipal.First();
    });
}

void TFLtCaixa::spIncluirClick() {
    const QDate hoje = os::Clock::today();
    const QDate ultima = Ultima_Data();
    // With the latest sheet on 10 March, 9 March is refused here, 10 March goes to the edit action
    // below and 11 March asks for confirmation. An empty book gives an invalid date, which passes
    // both tests.
    if (ultima.isValid() && hoje < ultima) {
        Mensagem("Não é possível inserir uma data menor que a última inserida!", MessageKind::Informacao);
        db::Abort();
    }
    if (hoje == ultima) {
        Mensagem("Data já inserida inserida!", MessageKind::Informacao);
        Executa_Acao(Acao::Editar);
        return;
    }
    if (Confirma("Deseja inserir a data atual?") != Answer::Sim) db::Abort();
    abreCaixa(true, hoje);
}

void TFLtCaixa::spEditarClick() {
    if (!qryPrincipal.Active() || qryPrincipal.IsEmpty()) {
        Mensagem(QStringLiteral("Não há registros a serem alterados!"), MessageKind::Informacao);
        db::Abort();
    }
    abreCaixa(false, qryPrincipal.FieldByName("DATA").AsDate());
}

void TFLtCaixa::abreCaixa(bool inclusao, const QDate& data) {
    EditorRequest request;
    request.inclusao = inclusao;
    request.key = data;
    request.navigationRows = &qryPrincipal;
    request.navigationKeyColumn = "DATA";
    request.listState = &Estado;
    // The day and the mode are captured by value and handed over as properties, so this list needs
    // no knowledge of the editor's class.
    request.prepare = [inclusao, data](TForm* f) {
        f->setProperty("Inclusao", inclusao);
        f->setProperty("Data_Caixa", data);
    };
    const EditorResult result = request.open(createEditor());
    if (!result.shown) return;
    // A saved key that holds no date becomes an invalid QDate, and the list then stays as it is.
    Atualiza_QPrincipal(result.savedKey.toDate());
}

void TFLtCaixa::Atualiza_QPrincipal(const QDate& data) {
    if (!data.isValid()) return;
    // A sheet just created is not among the rows already read, so Locate has to follow the
    // reopening.
    reopen();
    qryPrincipal.Locate("DATA", data);
}

void TFLtCaixa::spExcluirClick() {
    if (qryPrincipal.Active() && !qryPrincipal.IsEmpty()) {
        // The latest day is read from the table and not from the list, so a newer sheet stored
        // since the list was read also blocks the deletion. An empty list goes straight to the
        // base handler.
        const QDate ultima = Ultima_Data();
        if (ultima.isValid() && qryPrincipal.FieldByName("DATA").AsDate() < ultima) {
            Mensagem("Não é possível excluir movimentações dos dias anteriores!", MessageKind::Informacao);
            db::Abort();
        }
    }
    TFLtModelo::spExcluirClick();
}
