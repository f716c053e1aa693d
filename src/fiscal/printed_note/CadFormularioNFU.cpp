/*
 * Shows a note's numbered sheets with the lines printed on each, and controls their cancelling and
 * printing. Moving to a sheet triggers folhaMostrada, which reads its products and services and
 * then lets aplicaEstado enable the controls by the sheet's flags and the user's group. Saves run
 * on ibtTabela, while printing uses its own transaction, so pending edits are saved before a print
 * and the sheet is read again after it. Both the print and the undoing of a cancellation judge the
 * stored, locked row rather than the one on screen. Cod_Nota and Tipo_Nota must be set before
 * openRecord.
 */
#include "CadFormularioNFU.h"

#include "DbCurrencyEdit.h"
#include "DbEdit.h"
#include "DbError.h"
#include "DbGrid.h"
#include "DbIntegerEdit.h"
#include "DbRadioGroup.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ImpNFMatricial.h"
#include "ListWidgets.h"
#include "ModuloU.h"
#include "Query.h"
#include "RaisedException.h"
#include "Transaction.h"
#include "ViewerWrites.h"

#include <QAction>
#include <QCursor>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace {

// CODIGO second: the record key is the second field.
const QString kSelectFormulario =
    "select NUM_NF, CODIGO, NUM_FORMULARIO, CHNF, IMPRESSA, CANCELADA, MOT_CANCELADA, DADOS_ADICIONAIS,\n"
    "  VL_FRETE, VL_SEGURO, VL_OUTRA_DESPESA\n"
    "from TBL_FORMULARIO\n"
    "Where CHNF = :codNF\n"
    "Order by NUM_NF";
// The total is rounded to the cent on each line: 1.5 × 3.33 = 4.995 shows as 5.00. The left join
// keeps a product that has no unit, where an inner join would drop its line.
const QString kProdutosFolha = "select PN.*, P.NOME as Produto, U.SIGLA as UN,\n"
                               "  CAST(PN.QTD * PN.VL_UNIT AS NUMERIC(18,2)) as TOTAL\n"
                               "from TBL_PECA_NF PN\n"
                               "INNER JOIN TBL_PRODUTO P ON (P.CODIGO = PN.CHPRODUTO)\n"
                               "LEFT JOIN TBL_UNIDADE U ON (P.CHUNIDADE = U.CODIGO)\n"
                               "Where PN.CHFORMULARIO = :COD_FORM\n"
                               "ORDER BY P.NOME";
const QString kServicosFolha = "select SN.*, S.NOME as Servico, U.SIGLA as UN,\n"
                               "  CAST(SN.QTD * SN.VL_UNIT AS NUMERIC(18,2)) as TOTAL\n"
                               "from TBL_SERVICO_NF SN\n"
                               "INNER JOIN TBL_SERVICOP S ON (S.CODIGO = SN.CHSERVICO)\n"
                               "LEFT JOIN TBL_UNIDADE U ON (S.CHUNIDADE = U.CODIGO)\n"
                               "Where SN.CHFORMULARIO = :COD_FORM\n"
                               "ORDER BY S.NOME";

// Used before printing and before a cancellation is undone. The lock keeps the flags just read
// from being changed by another transaction until this one ends.
const QString kFolhaTravada = "select NUM_NF, IMPRESSA, CANCELADA from TBL_FORMULARIO\n"
                              "where CODIGO = :cod\n"
                              "with lock";
const QString kMarcaImpressa = "update TBL_FORMULARIO set IMPRESSA = 'S' where CODIGO = :cod";
// The note's live sheets after this one, held until the save ends: none is printed meanwhile.
const QString kFolhasPosteriores =
    "select NUM_NF, IMPRESSA from TBL_FORMULARIO\n"
    "where CHNF = :nf and CODIGO <> :cod and CANCELADA = 'N' and NUM_NF > :num\n"
    "with lock";

// A closed or empty query gives an empty text, so comparisons with "S" are simply false. Trimming
// removes the padding a fixed-width column would add.
QString formNfCampo(db::Query& q, const char* campo) {
    return q.Active() && !q.IsEmpty() ? q.FieldByName(campo).AsString().trimmed() : QString();
}

} // namespace

const EditorSpec& TFCadFormularioNF::Spec() {
    static const EditorSpec spec{
        "Cadastro de Formulários / NF", 0, kSelectFormulario, "TBL_FORMULARIO", "CODIGO", "COD_FORMULARIO"};
    return spec;
}

// The line queries share the sheets' transaction, so the lists and the sheet are read in the same
// context.
TFCadFormularioNF::TFCadFormularioNF()
    : qryProdutos(&Modulo->Conect, &ibtTabela), qryServicos(&Modulo->Conect, &ibtTabela) {
    setObjectName("FCadFormularioNF");
    applySpec(Spec());
    keyParameter = "codNF";
    recordsHistory = false;
    qryProdutos.setSQL(kProdutosFolha);
    qryServicos.setSQL(kServicosFolha);
    for (QToolButton* b : {spIncluir, spExcluir, spCancelar})
        b->hide();

    for (const char* campo : {"VL_FRETE", "VL_SEGURO", "VL_OUTRA_DESPESA"}) {
        field(campo).DisplayFormat = "#0.00";
        field(campo).Alignment = Qt::AlignRight;
    }
    field("NUM_NF").DisplayLabel = "Núm. N.F.";
    field("NUM_FORMULARIO").DisplayLabel = "Núm. Form.";

    auto* corpo = new QGridLayout(Panel2);
    corpo->setContentsMargins(4, 4, 4, 4);

    auto* pnFolhas = new QGroupBox("Formulários / N.F.:", Panel2);
    auto* lyFolhas = new QVBoxLayout(pnFolhas);
    auto* modelo = new list_widgets::ListGridModel(this);
    // The function is stored in the model it points to, so the pointer lives as long as it is
    // needed. Returning nullopt leaves a row that is not cancelled in its usual colours.
    modelo->rowColours = [modelo](int row) -> std::optional<list_widgets::ListGridModel::RowColours> {
        if (modelo->value(row, "CANCELADA").toString().trimmed() != "S") return std::nullopt;
        return list_widgets::ListGridModel::RowColours{QColor(Qt::white), QColor(Qt::red)};
    };
    grdFormularios = new ui::DbGrid(modelo, pnFolhas);
    grdFormularios->setObjectName("grdFormularios");
    grdFormularios->setQuery(&qryTabela);
    grdFormularios->setColumns(
        {{"NUM_NF", "Núm. N.F.", 0, {}, {}}, {"NUM_FORMULARIO", "Núm. Form.", 0, {}, {}}});
    lyFolhas->addWidget(grdFormularios);
    corpo->addWidget(pnFolhas, 0, 0, 2, 1);

    auto* dados = new QWidget(Panel2);
    auto* form = new QFormLayout(dados);
    form->setContentsMargins(0, 0, 0, 0);
    // Names each editor after its column and returns it with its own type, so the result can be
    // assigned straight to the member.
    auto bind = [this](auto* e, const char* campo) {
        e->setObjectName(campo);
        e->bind(&qryTabela, campo);
        return e;
    };
    edNumNF = bind(new ui::DbIntegerEdit(dados), "NUM_NF");
    edNumForm = bind(new ui::DbIntegerEdit(dados), "NUM_FORMULARIO");
    form->addRow("Núm. N.F.", edNumNF);
    form->addRow("Núm. Form.", edNumForm);
    auto* radios = new QHBoxLayout;
    rgImpressa =
        bind(new ui::DbRadioGroup(" Já Impressa? ", {"Sim", "Não"}, {"S", "N"}, 2, dados), "IMPRESSA");
    // Display only: the flag is set by acImprimirAtualExecute when the sheet is printed, not by
    // hand.
    rgImpressa->setEnabled(false);
    rgCancelada =
        bind(new ui::DbRadioGroup(" Cancelada? ", {"Sim", "Não"}, {"S", "N"}, 2, dados), "CANCELADA");
    radios->addWidget(rgImpressa);
    radios->addWidget(rgCancelada);
    form->addRow(radios);
    edMotivo = bind(new ui::DbEdit(dados), "MOT_CANCELADA");
    form->addRow("Motivo Cancelamento", edMotivo);
    edDadosAdicionais = bind(new ui::DbEdit(dados), "DADOS_ADICIONAIS");
    form->addRow("Dados Adicionais", edDadosAdicionais);
    pnDespesas = new QGroupBox(dados);
    pnDespesas->setObjectName("pnDespesas");
    auto* lyDespesas = new QFormLayout(pnDespesas);
    auto money = [&bind, this](const char* campo) {
        auto* e = bind(new ui::DbCurrencyEdit(pnDespesas), campo);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    edFrete = money("VL_FRETE");
    edSeguro = money("VL_SEGURO");
    edOutras = money("VL_OUTRA_DESPESA");
    lyDespesas->addRow("V. Frete", edFrete);
    lyDespesas->addRow("V. Seguro", edSeguro);
    lyDespesas->addRow("Outras Despesas", edOutras);
    form->addRow(pnDespesas);
    corpo->addWidget(dados, 0, 1);

    // The label and grid come in as references to the members, which are assigned here. leLinhas
    // later needs the label to show its count.
    auto painel = [this](const QString& titulo, const char* nome, QLabel*& contador, ui::DbGrid*& grade,
                         db::Query& q, const QList<ui::GridColumn>& colunas) {
        auto* p = new QGroupBox(titulo, Panel2);
        p->setObjectName(nome);
        auto* ly = new QVBoxLayout(p);
        contador = new QLabel("0 Itens", p);
        ly->addWidget(contador);
        grade = new ui::DbGrid(p);
        grade->setQuery(&q);
        grade->setColumns(colunas);
        ly->addWidget(grade, 1);
        return p;
    };
    pnProdutos = painel("Relação de Produtos do Formulário / N.F.:", "pnProdutos", lbQtdProdutos, grdProdutos,
                        qryProdutos,
                        {{"PRODUTO", "Produto", 0, {}, {}},
                         {"QTD", "Qtd.", 0, {}, {}},
                         {"UN", "Un.", 0, {}, {}},
                         {"VL_UNIT", "Unit.", 0, Qt::AlignRight, "#0.00"},
                         {"TOTAL", "Total", 0, Qt::AlignRight, "#0.00"},
                         {"PORC_ICMS", "ICMS", 0, Qt::AlignRight, "#0.00"}});
    pnServicos = painel("Relação de Serviços do Formulário / N.F.:", "pnServicos", lbQtdServicos, grdServicos,
                        qryServicos,
                        {{"SERVICO", "Serviço", 0, {}, {}},
                         {"QTD", "Qtd.", 0, {}, {}},
                         {"UN", "Un.", 0, {}, {}},
                         {"VL_UNIT", "Unit.", 0, Qt::AlignRight, "#0.00"},
                         {"TOTAL", "Total", 0, Qt::AlignRight, "#0.00"}});
    corpo->addWidget(pnProdutos, 2, 0, 1, 2);
    corpo->addWidget(pnServicos, 3, 0, 1, 2);
    corpo->setRowStretch(2, 1);
    corpo->setRowStretch(3, 1);

    spImprimir = new QPushButton("Imprimir", Panel2);
    spImprimir->setObjectName("spImprimir");
    pmImprimir = new QMenu(this);
    acImprimirAtual = pmImprimir->addAction("Somente Nota Fiscal Atual");
    acImprimirAtual->setObjectName("acImprimirAtual");
    acImprimirTodas = pmImprimir->addAction("Todas as Notas Fiscais");
    acImprimirTodas->setObjectName("acImprimirTodas");
    acImprimirTodas->setEnabled(false);
    corpo->addWidget(spImprimir, 1, 1, Qt::AlignRight);
    connect(spImprimir, &QPushButton::clicked, this, [this] { runGuarded([this] { spImprimirClick(); }); });
    connect(acImprimirAtual, &QAction::triggered, this,
            [this] { runGuarded([this] { acImprimirAtualExecute(); }); });

    connect(rgCancelada, &ui::DbRadioGroup::changed, this,
            [this] { runGuarded([this] { canceladaAlterada(); }); });
    // A move to another sheet needs new lines as well as new permissions. A cancelled edit stays
    // on the same sheet, so only the permissions are worked out again.
    qryTabela.AfterScroll = [this](db::Query&) { folhaMostrada(); };
    qryTabela.AfterCancel = [this](db::Query&) { aplicaEstado(); };
    // The member has the same name as the free function, so the leading :: is what reaches the
    // function; without it the lambda would call the member, and so itself.
    Imprime_NF_Matricial = [](int modelo, int folha) { return ::Imprime_NF_Matricial(modelo, folha); };
    resize(760, 600);
}

// Type P hides the services and type S hides the products; with another type both panels stay. The
// explicit folhaMostrada fills the lists and sets the controls for the sheet the query opens on.
void TFCadFormularioNF::openRecord() {
    dsNavegacao = &qryTabela;
    const QString tipo = Tipo_Nota.trimmed().toUpper();
    pnServicos->setVisible(tipo != "P");
    pnProdutos->setVisible(tipo != "S");
    qryTabela.Close();
    qryTabela.ParamByName("codNF").setValue(Cod_Nota.isValid() ? Cod_Nota : QVariant(0));
    qryTabela.Open();
    folhaMostrada();
}

// Reads the current sheet's lines only if the note's type occurs in tipos: "P" is in "PA" but not
// in "SA", so a product note reads no services. An empty type is contained in any text, so both
// lists are read for it. When nothing is read the query stays closed and the count shows zero.
void TFCadFormularioNF::leLinhas(db::Query& q, QLabel* contador, const QString& tipos) {
    q.Close();
    if (!tipos.contains(Tipo_Nota.trimmed().toUpper()) || !qryTabela.Active() || qryTabela.IsEmpty()) {
        contador->setText("0 Itens");
        return;
    }
    q.ParamByName("COD_FORM").setValue(keyField().Value());
    q.Open();
    // The count is made by walking to the end, so First is needed afterwards to bring the grid
    // back to the top line.
    int n = 0;
    for (q.First(); !q.Eof(); q.Next())
        ++n;
    q.First();
    contador->setText(QString::number(n) + " Itens");
}

void TFCadFormularioNF::folhaMostrada() {
    leLinhas(qryProdutos, lbQtdProdutos, "PA");
    leLinhas(qryServicos, lbQtdServicos, "SA");
    aplicaEstado();
}

// Works out what may be changed from the row's current values, so it has to run after each move,
// cancel, save or change of the cancelled flag. A printed sheet locks its numbers and expenses,
// even for an administrator.
void TFCadFormularioNF::aplicaEstado() {
    const bool impressa = formNfCampo(qryTabela, "IMPRESSA") == "S";
    const bool cancelada = formNfCampo(qryTabela, "CANCELADA") == "S";
    const bool administrador = Tipo_Grupo == "A";
    for (ui::DbIntegerEdit* e : {edNumNF, edNumForm}) {
        const bool livre = administrador && !impressa;
        e->setEnabled(livre);
        // The data link is closed along with the widget, so the field cannot be edited through the
        // control while it is disabled.
        e->link().setReadOnly(!livre);
    }
    pnDespesas->setEnabled(!impressa);
    // Any user may cancel a live sheet, but only an administrator may change the flag of a
    // cancelled one.
    rgCancelada->setEnabled(!cancelada || administrador);
}

// Asks only when the flag has just become "S" in a pending edit. Any answer but Sim cancels the
// whole edit, so other unsaved changes to the sheet are lost with it.
void TFCadFormularioNF::canceladaAlterada() {
    if (formNfCampo(qryTabela, "CANCELADA") == "S" && isEditing() &&
        Confirma("Tem certeza que deseja cancelar esta Nota?") != Answer::Sim)
        qryTabela.Cancel();
    aplicaEstado();
}

// Lets ordinary saves through and checks one case: a sheet stored as cancelled that is about to be
// saved as live. Cancelling, or saving a sheet that stays cancelled, returns at once.
void TFCadFormularioNF::qryTabelaBeforePost() {
    TFCadModelo::qryTabelaBeforePost();
    if (formNfCampo(qryTabela, "CANCELADA") == "S") return;
    const int folha = keyField().AsInteger();
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL(kFolhaTravada);
    q.ParamByName("cod").setAsInteger(folha);
    q.Open();
    if (q.IsEmpty() || q.FieldByName("CANCELADA").AsString().trimmed() != "S") return;
    // The stored number is used, not the one on screen, because an administrator may have changed
    // NUM_NF in the same edit and that would shift which sheets count as later.
    const int numero = q.FieldByName("NUM_NF").AsInteger();
    q.Close();
    // Taken back after a later sheet was printed with the share this one left, the note would bill it twice.
    // The later sheets are held until the save ends, so none is printed meanwhile; the database's own
    // rule decides, tried under a savepoint and undone either way (the post writes the change).
    q.setSQL(kFolhasPosteriores);
    q.ParamByName("nf").setValue(qryTabela.FieldByName("CHNF").Value());
    q.ParamByName("cod").setAsInteger(folha);
    q.ParamByName("num").setAsInteger(numero);
    q.Open();
    // The empty body is deliberate: rows are locked as they are fetched, so the loop must reach
    // the end to hold all of them.
    for (; !q.Eof(); q.Next()) {
    }
    q.Close();
    // Shares one query among the four statements. Only the update has a :cod parameter, so it is
    // bound just where it exists.
    auto executa = [&](const QString& sql) {
        q.setSQL(sql);
        if (q.HasParam("cod")) q.ParamByName("cod").setAsInteger(folha);
        q.ExecSQL();
    };
    executa("SAVEPOINT DESCANCELA_FOLHA");
    QString recusa;
    try {
        executa("update TBL_FORMULARIO set CANCELADA = 'N' where CODIGO = :cod");
    } catch (const db::DbError& e) {
        // Only the named database rule becomes a message for the user. Another error gives an
        // empty text and is thrown on, so that a failed update is not mistaken for permission.
        recusa = db::exceptionText(e, "EX_FORMULARIO_DESCANCELA");
        if (recusa.isEmpty()) throw;
    }
    // Rolling back to a savepoint undoes the trial update but keeps the savepoint itself, hence
    // the separate release. The locks taken before it remain for the real post.
    executa("ROLLBACK TO SAVEPOINT DESCANCELA_FOLHA");
    executa("RELEASE SAVEPOINT DESCANCELA_FOLHA");
    if (recusa.isEmpty()) return;
    // Puts the flag back to its stored value so the screen agrees with the table, then Abort stops
    // the save.
    qryTabela.FieldByName("CANCELADA").setAsString("S");
    Mensagem(recusa, MessageKind::Alerta);
    db::Abort();
}

// A save can change the flags the permissions rest on: once a cancellation is stored, for
// instance, only an administrator may still change it.
void TFCadFormularioNF::qryTabelaAfterPost() {
    TFCadModelo::qryTabelaAfterPost();
    aplicaEstado();
}

// Saves before the menu appears; if the save throws, the menu is not opened.
void TFCadFormularioNF::spImprimirClick() {
    if (isEditing()) acSalvarExecute();
    pmImprimir->popup(QCursor::pos());
}

void TFCadFormularioNF::acImprimirAtualExecute() {
    // The print below uses another transaction, which would not see unsaved edits of this form.
    if (isEditing()) acSalvarExecute();
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return;
    const int folha = keyField().AsInteger();
    // The sheet as stored, held from the check to the mark: another window or workstation may have
    // printed or cancelled it meanwhile, and none prints it while this print runs.
    db::Transaction t(&Modulo->Conect);
    t.setGuard(&viewerGuard(ViewerWrite::SheetPrinted));
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(kFolhaTravada);
    q.ParamByName("cod").setAsInteger(folha);
    q.Open();
    if (q.IsEmpty()) return;
    const QString numero = q.FieldByName("NUM_NF").AsString();
    const bool impressa = q.FieldByName("IMPRESSA").AsString().trimmed() == "S";
    const bool cancelada = q.FieldByName("CANCELADA").AsString().trimmed() == "S";
    q.Close();
    if (impressa || cancelada) {
        // Frees the sheet before the message waits for the user, so others are not held up. The
        // reread brings the screen in line with the state just found.
        t.Rollback();
        releFolha(folha);
        // Printed is tested first, so a sheet that is both printed and cancelled is reported as
        // already printed.
        Mensagem(impressa ? "Nota Fiscal número " + numero + " já impressa!\nImpressão cancelada!"
                          : "Nota Fiscal número " + numero + " Cancelada!\nImpressão cancelada!",
                 MessageKind::Alerta);
        return;
    }
    // Case and outer spaces do not matter: " modelo 2 " becomes "MODELO 2" and gives 2. A missing
    // setting falls back to model 1, while an unknown text leaves 0 and ends the method before the
    // sheet is marked.
    const QString modelo = Modulo->Le_Config("MODELO_NF_AMBOS", "Modelo 1").trimmed().toUpper();
    int numeroModelo = 0;
    if (modelo == "MODELO 1") numeroModelo = 1;
    if (modelo == "MODELO 2") numeroModelo = 2;
    if (modelo == "MODELO 3") numeroModelo = 3;
    if (!numeroModelo || !Imprime_NF_Matricial) return;
    // Marked before the page is read, so the figures the sheet keeps are the ones on the page; kept
    // only when the page went out. A viewer's write (ViewerWrite::SheetPrinted): on a transaction of its own.
    q.setSQL(kMarcaImpressa);
    q.ParamByName("cod").setAsInteger(folha);
    q.ExecSQL();
    if (!Imprime_NF_Matricial(numeroModelo, folha)) return;
    // The commit keeps the mark and releases the sheet. It has to come before releFolha, because
    // the form reads through a different transaction and could not see an uncommitted mark.
    t.Commit();
    releFolha(folha);
}

// Reopening loses the position, so the sheet is located again by its key. The lists and controls
// are then refreshed for that sheet instead of the one the query opened on.
void TFCadFormularioNF::releFolha(int folha) {
    commitRetaining();
    openRecord();
    qryTabela.Locate("CODIGO", folha);
    folhaMostrada();
}
