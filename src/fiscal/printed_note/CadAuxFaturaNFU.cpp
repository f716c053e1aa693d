/*
 * Works on a row that belongs to another window: Fatura points at that window's query, so edits,
 * posts and appended rows made here land in its set. FormShow reads the row and either opens one
 * of three groups or leaves the choice to the radio buttons; pesquisa then finds a document,
 * checks it against other notes and writes its key. The row's three key columns are the shared
 * state: chave reads them, escreve writes them, and carregaDetalhes redraws the boxes from them.
 * Fatura, Cod_Nota and Cod_Cliente must be set before the form is shown.
 */
#include "CadAuxFaturaNFU.h"

#include "DbError.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LinhasNF.h"
#include "ModuloU.h"
#include "Money.h"
#include "PesquisaU.h"
#include "Query.h"
#include "RadioChoice.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Indexed by Opcao, like gbGrupo, edNumero and spPesquisa: position 0 is the movement, 1 the
// order, 2 the sale. Changing the order here without the enum would write a picked key into the
// wrong column.
const char* const kCamposAuxFatura[3] = {"CHMOVIMENTO", "CHOS", "CHVENDA"};

// Serves two readers: carregaDetalhes shows the first four columns, while pesquisa takes ORIGEM
// and CH_ORIGEM to find the order or sale behind the installment.
const char* const kMovimentoAuxFatura =
    "select VALOR_TOTAL, DT_FATURAMENTO, DT_VENCIMENTO, PARCELA, ORIGEM, CH_ORIGEM\n"
    "from TBL_MOVIMENTO where COD_MOVIMENTO = :cod";
const char* const kOSAuxFatura = "select (Select TOTAL from CALCULA_OS(O.CODIGO)) as TOTAL, O.DATAIN\n"
                                 "from TBL_OS O where O.CODIGO = :cod";
// The sale's own total: its lines with their discounts and charges, less its final discount.
const char* const kVendaAuxFatura = "select V.VLTOTAL as VALOR, V.DATA\n"
                                    "from TBL_VENDA V where V.CODIGO = :cod";

// Gives an empty text when the query found no row or the column is null, so a document that is not
// billed simply blanks its boxes. Values with a money scale are rounded to two places before they
// become text.
QString textoAuxFatura(db::Query& q, const char* campo) {
    if (q.IsEmpty()) return {};
    db::Field& f = q.FieldByName(campo);
    if (f.IsNull()) return {};
    if (f.DataType() == db::FieldType::Date) return f.AsDate().toString("dd/MM/yyyy");
    if (f.DataType() == db::FieldType::Numeric && db::isMoneyScale(f.Scale()))
        return f.AsMoney().rounded(2).toString(2);
    return f.AsString();
}

// Adds a display-only box to a group's form. Without focus it is skipped by the Tab key, which
// moves on between the inputs.
QLineEdit* detalheAuxFatura(QWidget* parent, QFormLayout* form, const QString& rotulo, const char* nome) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    form->addRow(rotulo, e);
    return e;
}

} // namespace

TFCadAuxFaturaNF::TFCadAuxFaturaNF() {
    setObjectName("FCadAuxFaturaNF");
    setWindowTitle("Seleção de Faturas");
    spCancela->setText("Fechar");

    auto* g = new QGridLayout(Panel1);
    rgOpcao = new RadioChoice(" O que deseja Selecionar? ", {"Movimento", "O.S.", "Venda"}, Panel1);
    rgOpcao->setObjectName("rgOpcao");
    g->addWidget(rgOpcao, 0, 0, 1, 3);
    const char* titulos[3] = {" Selecione o Movimento ", " Selecione a O.S. ", " Selecione a Venda "};
    QFormLayout* forms[3];
    for (int i = 0; i < 3; ++i) {
        gbGrupo[i] = new QGroupBox(titulos[i], Panel1);
        gbGrupo[i]->setObjectName(QString("gbGrupo%1").arg(i));
        forms[i] = new QFormLayout(gbGrupo[i]);
        edNumero[i] = new QLineEdit(gbGrupo[i]);
        edNumero[i]->setObjectName(QString("edNumero%1").arg(i));
        // The movement is searched by its document, the order and the sale by their numbers.
        if (i != Movimento) edNumero[i]->setValidator(new QIntValidator(0, 2147483647, edNumero[i]));
        spPesquisa[i] = new QPushButton("Pesquisar", gbGrupo[i]);
        spPesquisa[i]->setObjectName(QString("spPesquisa%1").arg(i));
        auto* linha = new QHBoxLayout;
        linha->addWidget(edNumero[i]);
        linha->addWidget(spPesquisa[i]);
        forms[i]->addRow("Número", linha);
        gbGrupo[i]->setEnabled(false);
        g->addWidget(gbGrupo[i], 1, i);
        // The index is captured by value because the loop variable no longer exists when the
        // button is clicked.
        connect(spPesquisa[i], &QPushButton::clicked, this,
                [this, i] { runGuarded([this, i] { pesquisa(i); }); });
        // textEdited fires for the user's typing but not for setText, so filling the boxes from
        // carregaDetalhes does not put the row in edit.
        connect(edNumero[i], &QLineEdit::textEdited, this, [this] { runGuarded([this] { editaFatura(); }); });
    }
    edMovValor = detalheAuxFatura(gbGrupo[0], forms[0], "Valor", "edMovValor");
    edMovDtFat = detalheAuxFatura(gbGrupo[0], forms[0], "Dt. Fat.", "edMovDtFat");
    edMovDtVenc = detalheAuxFatura(gbGrupo[0], forms[0], "Dt. Venc.", "edMovDtVenc");
    edMovParcela = detalheAuxFatura(gbGrupo[0], forms[0], "Parcela", "edMovParcela");
    edOSValor = detalheAuxFatura(gbGrupo[1], forms[1], "Valor", "edOSValor");
    edOSDtEnt = detalheAuxFatura(gbGrupo[1], forms[1], "Dt. Ent.", "edOSDtEnt");
    edVendaValor = detalheAuxFatura(gbGrupo[2], forms[2], "Valor", "edVendaValor");
    edVendaData = detalheAuxFatura(gbGrupo[2], forms[2], "Dt. Venda", "edVendaData");
    connect(rgOpcao, &RadioChoice::clicked, this, [this](int i) { runGuarded([this, i] { escolhe(i); }); });
}

// Returns 0 for a missing or closed query, an empty set and a null column alike, so callers need
// only test for a value above zero.
int TFCadAuxFaturaNF::chave(const char* campo) const {
    if (!Fatura || !Fatura->Active() || Fatura->IsEmpty()) return 0;
    const db::Field& f = Fatura->FieldByName(campo);
    return f.IsNull() ? 0 : f.AsInteger();
}

// Tells whether the row can be written to, moving it from browsing to edit if need be. The state
// is tested before IsEmpty so that a row being inserted counts even when the set holds no stored
// row yet.
bool TFCadAuxFaturaNF::editaFatura() {
    if (!Fatura || !Fatura->Active()) return false;
    const db::DataSetState s = Fatura->State();
    if (s == db::DataSetState::Edit || s == db::DataSetState::Insert) return true;
    if (Fatura->IsEmpty()) return false;
    Fatura->Edit();
    return true;
}

// Writes null for zero or less, so an unbilled document is stored as no key rather than as key 0.
// The row must already be in edit or insert, which pesquisa ensures through editaFatura.
void TFCadAuxFaturaNF::escreve(const char* campo, int valor) {
    Fatura->FieldByName(campo).setValue(valor > 0 ? QVariant(valor) : QVariant());
}

void TFCadAuxFaturaNF::FormShow() {
    TFRelModelo::FormShow();
    rgOpcao->setIndex(-1);
    rgOpcao->setEnabled(true);
    for (QGroupBox* g : gbGrupo)
        g->setEnabled(false);
    carregaDetalhes();
    // The first filled key fixes the kind of document and locks the radio buttons. A row with
    // movement 500 and order 37 opens as a movement, since index 0 is tested first and the loop
    // stops there.
    for (int i = 0; i < 3; ++i) {
        if (chave(kCamposAuxFatura[i]) > 0) {
            escolhe(i);
            rgOpcao->setIndex(i);
            rgOpcao->setEnabled(false);
            break;
        }
    }
}

// Enables one group and disables the other two; an option outside 0 to 2 disables all three and
// moves no focus.
void TFCadAuxFaturaNF::escolhe(int opcao) {
    for (int i = 0; i < 3; ++i)
        gbGrupo[i]->setEnabled(i == opcao);
    if (opcao >= 0 && opcao < 3) edNumero[opcao]->setFocus();
}

// Redraws the number boxes and the details from the row's current keys, including ones not yet
// posted, replacing whatever was typed for a search.
void TFCadAuxFaturaNF::carregaDetalhes() {
    db::Query q(&Modulo->Conect, &Modulo->Transaction);
    Modulo->Transaction.ensureStarted();
    // One query object runs the three selects in turn, so it is closed before its SQL is changed
    // and each result must be copied to the boxes before the next call.
    auto le = [&](const char* sql, int codigo) {
        q.Close();
        q.setSQL(sql);
        q.ParamByName("cod").setAsInteger(codigo);
        q.Open();
    };
    for (int i = 0; i < 3; ++i) {
        const int k = chave(kCamposAuxFatura[i]);
        edNumero[i]->setText(k > 0 ? QString::number(k) : QString());
    }
    // A row without this document passes code 0. When that finds nothing, textoAuxFatura clears
    // the boxes of the previous document.
    le(kMovimentoAuxFatura, chave("CHMOVIMENTO"));
    edMovValor->setText(textoAuxFatura(q, "VALOR_TOTAL"));
    edMovDtFat->setText(textoAuxFatura(q, "DT_FATURAMENTO"));
    edMovDtVenc->setText(textoAuxFatura(q, "DT_VENCIMENTO"));
    edMovParcela->setText(textoAuxFatura(q, "PARCELA"));
    le(kOSAuxFatura, chave("CHOS"));
    edOSValor->setText(textoAuxFatura(q, "TOTAL"));
    edOSDtEnt->setText(textoAuxFatura(q, "DATAIN"));
    le(kVendaAuxFatura, chave("CHVENDA"));
    edVendaValor->setText(textoAuxFatura(q, "VALOR"));
    edVendaData->setText(textoAuxFatura(q, "DATA"));
    q.Close();
}

// Searches by the typed text, then resolves the origin, asks about other notes and only then
// writes. Each early return before the writing leaves the row's keys as they were.
void TFCadAuxFaturaNF::pesquisa(int opcao) {
    const QString texto = edNumero[opcao]->text().trimmed();
    if (texto.isEmpty()) return;
    // Passing through an integer means that only a number is joined to the SQL text. An unset
    // customer becomes 0.
    const QString cliente = QString::number(Cod_Cliente.toInt());
    QString sql, colunas, campoChave, titulo, localizar;
    switch (opcao) {
    case Movimento:
        sql = "Select M.DT_VENCIMENTO as Venc, M.PARCELA AS Parc,\n"
              "cast( M.VALOR_TOTAL as numeric(15,2) ) as Valor,\n"
              "M.NUM_DOC AS Doc, M.COD_MOVIMENTO\n"
              "FROM TBL_MOVIMENTO M\n"
              "WHERE M.NUM_DOC LIKE " +
              Monta_Like(texto) + " and\nM.CH_COD_CONTATO = " + cliente + "\nORDER BY M.DT_VENCIMENTO DESC";
        colunas = "Doc;Venc;Parc;Valor";
        campoChave = "COD_MOVIMENTO";
        localizar = "Doc";
        titulo = "Movimentos Selecionados";
        break;
    case OS:
        sql = "Select O.CODIGO as Num, O.DATAIN as Entrada,\n"
              "cast( (Select TOTAL from CALCULA_OS(O.CODIGO))as numeric(15,2)) AS Total\n"
              "FROM TBL_OS O\n"
              "WHERE O.CODIGO LIKE " +
              Monta_Like(texto) + " and\nO.CHCLIENTE = " + cliente + "\nORDER BY O.DATAIN DESC";
        colunas = "Num;Entrada;Total";
        campoChave = localizar = "Num";
        titulo = "O.S. Selecionadas";
        break;
    default:
        sql = "Select V.CODIGO as Num, V.DATA as Data,\n"
              "cast(V.VLTOTAL as numeric(15,2)) as Valor\n"
              "FROM TBL_VENDA V\n"
              "WHERE V.CODIGO LIKE " +
              Monta_Like(texto) + " and\nV.CHCLIENTE = " + cliente + "\nORDER BY V.DATA DESC";
        colunas = "Num;Data;Valor";
        campoChave = localizar = "Num";
        titulo = "Vendas Selecionadas";
        break;
    }
    // An empty or non-numeric result converts to 0, which is treated as nothing chosen and puts
    // the user back in the number box.
    const int escolhido = Pesquisa_Registro(sql, colunas, campoChave, localizar, titulo).toInt();
    if (escolhido <= 0) {
        edNumero[opcao]->setFocus();
        return;
    }
    // An installment of an order or a sale bills its document too.
    int os = opcao == OS ? escolhido : 0;
    int venda = opcao == Venda ? escolhido : 0;
    // For a movement the document comes from its origin: ORIGEM 1 with CH_ORIGEM 37 gives os = 37
    // and venda = 0, while ORIGEM 4 gives the sale instead. Another origin, or none, leaves both
    // at 0.
    if (opcao == Movimento) {
        db::Query q(&Modulo->Conect, &Modulo->Transaction);
        Modulo->Transaction.ensureStarted();
        q.setSQL(kMovimentoAuxFatura);
        q.ParamByName("cod").setAsInteger(escolhido);
        q.Open();
        if (!q.IsEmpty() && !q.FieldByName("CH_ORIGEM").IsNull() &&
            q.FieldByName("CH_ORIGEM").AsInteger() > 0) {
            const int origem = q.FieldByName("ORIGEM").IsNull() ? 0 : q.FieldByName("ORIGEM").AsInteger();
            if (origem == 1) os = q.FieldByName("CH_ORIGEM").AsInteger();
            if (origem == 4) venda = q.FieldByName("CH_ORIGEM").AsInteger();
        }
        q.Close();
    }
    // Asked with the order and sale found above, so an installment is checked by the document
    // behind it. A non-empty answer is a question for the user, and anything but Sim stops before
    // a key is written.
    const QString outraNota =
        linhas_nf::faturadoEmOutraNota(Modulo->Conect, Modulo->Transaction, Cod_Nota.toInt(), os, venda);
    if (!outraNota.isEmpty() && Confirma(outraNota) != Answer::Sim) {
        edNumero[opcao]->setFocus();
        return;
    }
    if (!editaFatura()) return;
    escreve(kCamposAuxFatura[opcao], escolhido);
    if (opcao == Movimento) {
        // The documents follow the movement: one without origin bills no order or sale.
        escreve("CHOS", os);
        escreve("CHVENDA", venda);
    }
    carregaDetalhes();
}

void TFCadAuxFaturaNF::spOkClick() {
    Registro_Alterado = 1;
    if (!Fatura || !Fatura->Active()) return;
    const db::DataSetState s = Fatura->State();
    if (s != db::DataSetState::Edit && s != db::DataSetState::Insert) {
        CloseForm();
        return;
    }
    // A row billing nothing is not kept.
    if (chave("CHMOVIMENTO") <= 0 && chave("CHOS") <= 0 && chave("CHVENDA") <= 0) {
        Mensagem("Selecione o Movimento, a O.S. ou a Venda a faturar.", MessageKind::Alerta);
        return;
    }
    // Remembered before Post, because posting takes the row out of the insert state and the choice
    // below would be lost.
    const bool nova = s == db::DataSetState::Insert;
    // The note is filled in only where it is missing, so an edited row stays with the note it
    // already has.
    if (Fatura->FieldByName("CHNF").IsNull()) Fatura->FieldByName("CHNF").setValue(Cod_Nota);
    Fatura->Post();
    if (!nova) {
        CloseForm();
        return;
    }
    // After a new row is posted the form stays open on another one, already tied to the note and
    // with all groups disabled until a kind is chosen.
    Fatura->Append();
    Fatura->FieldByName("CHNF").setValue(Cod_Nota);
    for (QLineEdit* e : edNumero)
        e->clear();
    rgOpcao->setIndex(-1);
    rgOpcao->setEnabled(true);
    for (QGroupBox* g : gbGrupo)
        g->setEnabled(false);
    carregaDetalhes();
}

// Drops the pending row, such as the blank one appended after the last OK, before the base class
// handles the closing.
void TFCadAuxFaturaNF::spCancelaClick() {
    if (Fatura && Fatura->Active() &&
        (Fatura->State() == db::DataSetState::Edit || Fatura->State() == db::DataSetState::Insert))
        Fatura->Cancel();
    TFRelModelo::spCancelaClick();
}
