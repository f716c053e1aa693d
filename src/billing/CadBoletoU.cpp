/*
 * Edits one slip of TBL_BOLETO together with the movements it is made of, and shows the bank data
 * worked out from it. The slip goes through the base editor's query, while items are added and
 * removed by separate statements in transactions of their own, after which reabre loads slip,
 * items and bank data again. Signals from the slip's query lead to mostraSlip, which uses
 * carregado_ and chaveMostrada_ to avoid loading the same slip twice. Refusals show a message and
 * then call db::Abort, so the actions run inside runGuarded.
 */
#include "CadBoletoU.h"

#include "AllOrNothing.h"
#include "BoletoImgTextos.h"
#include "BoletoImgU.h"
#include "CaixasLeitura.h"
#include "Clock.h"
#include "DbCheckBox.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbLookupCombo.h"
#include "DbMemo.h"
#include "EGeradorBoleto.h"
#include "EditorRequest.h"
#include "Field.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ImpMatricialDocumentosU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "Query.h"
#include "RotinasU.h"
#include "TGeradorBoleto.h"
#include "Transaction.h"

#include <QAction>
#include <QColor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace {

// The left join keeps an item on the list even when its movement row is gone; the movement's
// columns are then null. The grid and its colours read these columns by name.
const QString kBolItens =
    "select I.CODIGO, I.CHBOLETO, I.CHMOVIMENTO, I.VALOR, M.NUM_DOC, M.TIPO_DC, M.BAIXA, "
    "M.CUSTODIA\n"
    "from TBL_ITENS_BOLETO I\n"
    "left join TBL_MOVIMENTO M on (M.COD_MOVIMENTO = I.CHMOVIMENTO)\n"
    "where I.CHBOLETO = :cod\n"
    "order by M.NUM_DOC, I.CODIGO";
const QString kBolInsereItem =
    "insert into TBL_ITENS_BOLETO (CHBOLETO, CHMOVIMENTO, VALOR) values (:CHBOLETO, "
    ":CHMOVIMENTO, :VALOR)";

// The row colours of the items: the movement's kind, settlement and custody.
class BolCoresItens : public QStyledItemDelegate {
public:
    // Keeps a plain pointer to the query and does not own it, so the query has to outlive the
    // painting. The form passes its own qryItens.
    BolCoresItens(db::Query* itens, QObject* parent) : QStyledItemDelegate(parent), itens_(itens) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const QStringList nomes = itens_->FieldNames();
        // Reads by the painted row, not the query's current one, so painting does not move the
        // cursor. A missing column or a row past the record count, as while the items reload,
        // gives an empty text, which paints as blue on white.
        auto valor = [&](const char* campo) {
            const int i = nomes.indexOf(campo);
            if (i < 0 || index.row() >= itens_->RecordCount()) return QString();
            return itens_->valueAt(index.row(), i).toString().trimmed();
        };
        const QString tipo = valor("TIPO_DC");
        const bool debito = tipo == "D" || tipo == "I";
        QColor fundo = Qt::white;
        // Settlement wins over custody: a movement with both marks gets the grey of a button, not
        // the yellow.
        if (valor("BAIXA") == "S")
            fundo = option.palette.color(QPalette::Button);
        else if (valor("CUSTODIA") == "S")
            fundo = QColor(255, 255, 128);
        QColor texto = debito ? Qt::red : Qt::blue;
        // A selected row turns the text colour into the background, so the kind still shows but
        // settlement and custody do not. Kind D gives white on red when selected, kind C white on
        // blue.
        if (o.state & QStyle::State_Selected) {
            fundo = debito ? Qt::red : Qt::blue;
            texto = Qt::white;
        }
        p->fillRect(o.rect, fundo);
        p->setPen(texto);
        p->drawText(o.rect.adjusted(3, 0, -3, 0), (o.displayAlignment | Qt::AlignVCenter).toInt(), o.text);
    }

private:
    db::Query* itens_;
};

const QString kBolNaoLocalizado = "Movimento não localizado!";
const QString kBolDespesa = "Não é possível gerar este boleto, pois se trata de Despesa.";
const QString kBolValorZero = "Campo (Valor) deve ser maior que zero!";

// A live movement installment that may go on a slip: a receivable on no slip yet. Otherwise tells why
// and aborts. With `trava` its row stays locked until `t` ends, so no other slip takes it meanwhile.
db::Money bolMovimentoLivre(db::Transaction& t, int movimento, bool trava) {
    db::Query q(&Modulo->Conect, &t);
    // A null EXCLUSAO counts as not deleted. Firebird takes WITH LOCK at the end of a plain select
    // from one table, which is why the search for an existing slip is a statement of its own
    // further down.
    q.setSQL(QString("select VALOR_TOTAL, TIPO_DC from TBL_MOVIMENTO\n"
                     "where COD_MOVIMENTO = :cod and coalesce(EXCLUSAO, 'N') <> 'S'") +
             (trava ? "\nwith lock" : ""));
    q.ParamByName("cod").setAsInteger(movimento);
    q.Open();
    if (q.IsEmpty()) {
        Mensagem(kBolNaoLocalizado, MessageKind::Alerta);
        db::Abort();
    }
    const db::Money valor = q.FieldByName("VALOR_TOTAL").AsMoney();
    const QString tipo = q.FieldByName("TIPO_DC").AsString().trimmed();
    q.Close();
    if (tipo != "C") {
        Mensagem(kBolDespesa, MessageKind::Alerta);
        db::Abort();
    }
    // Looked up after the lock: done before it, another workstation could put the movement on a
    // slip between the two steps. The lowest slip number is the one named in the message.
    q.setSQL("select first 1 CHBOLETO from TBL_ITENS_BOLETO where CHMOVIMENTO = :cod order by CHBOLETO");
    q.ParamByName("cod").setAsInteger(movimento);
    q.Open();
    if (!q.IsEmpty()) {
        Mensagem("Movimento " + QString::number(movimento) + " já incluído no boleto nº " +
                     q.Fields(0).AsString() + "!",
                 MessageKind::Alerta);
        db::Abort();
    }
    // The movement's full value, which spIncluirItemClick stores as the item's value.
    // prefillMovimentos ignores it and keeps the value its opener sent.
    return valor;
}

// After its items changed, a slip still worth more than zero; otherwise the save's refusal.
void bolTotalPositivo(db::Transaction& t, int boleto) {
    db::Query q(&Modulo->Conect, &t);
    // Read through the caller's transaction, so it sees the slip as the uncommitted item change
    // left it. A total of exactly zero is refused too, and the abort leaves allOrNothing before it
    // can finish the change.
    q.setSQL("select VALOR - coalesce(DESCONTO, 0) + coalesce(VL_ACRESCIMO, 0) from TBL_BOLETO\n"
             "where CODIGO = :cod");
    q.ParamByName("cod").setAsInteger(boleto);
    q.Open();
    if (!q.IsEmpty() && q.Fields(0).AsMoney() <= db::Money()) {
        Mensagem(kBolValorZero, MessageKind::Alerta);
        db::Abort();
    }
}

// One entry of an opener's movement list: "code;value".
struct BolEntrada {
    int movimento = 0;
    db::Money valor;
};

// Splits at the first semicolon: "57;100" gives movement 57 with the value 100. A text without a
// semicolon, one that starts with it, a movement that is not a whole number above zero, or a value
// that does not parse is refused with the text quoted.
BolEntrada bolEntrada(const QString& texto) {
    const int sep = texto.indexOf(';');
    bool ok = false;
    BolEntrada e;
    if (sep > 0) e.movimento = texto.left(sep).trimmed().toInt(&ok);
    const std::optional<db::Money> v =
        sep > 0 ? db::Money::parse(texto.mid(sep + 1).trimmed()) : std::nullopt;
    if (!ok || e.movimento <= 0 || !v) {
        Mensagem("Movimento inválido na lista do boleto: \"" + texto + "\"", MessageKind::Alerta);
        db::Abort();
    }
    e.valor = *v;
    return e;
}

} // namespace

const QString TFCadBoleto::kSemConfiguracao =
    "Nenhuma configuração de boleto registrada, para configurar vá em (Sistema - Configura Boleto)!!!";

// Built once, on the first call, and shared afterwards. The column list has a second use:
// prefillMovimentos copies each non-null field of it into its own insert, so a column added here
// must be a real, writable column of TBL_BOLETO.
const EditorSpec& TFCadBoleto::Spec() {
    static const EditorSpec spec{
        "Cadastro de Boletos",
        208,
        "select DESCRICAO, CODIGO, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, "
        "DATA_IMPRESSAO, CHMOVIMENTO, CHOS, CHVENDA, OBSERVACAO, PORC_MULTA, PORC_JURO, "
        "NUM_DOC, DESCONTO, BAIXADO, CH_ORIGEM, ORIGEM_GERAL, CHCONFBOLETO, VL_ACRESCIMO\n"
        "from TBL_BOLETO\nwhere CODIGO = :cod",
        "TBL_BOLETO",
        "CODIGO",
        "COD_BOLETO"};
    return spec;
}

// Items and configurations are read in the same transaction as the slip. applySpec comes before
// build, because build asks for the slip's fields by name and binds boxes to its query.
TFCadBoleto::TFCadBoleto() : qryItens(&Modulo->Conect, &ibtTabela), qryConf(&Modulo->Conect, &ibtTabela) {
    applySpec(Spec());
    qryItens.setSQL(kBolItens);
    qryConf.setSQL("select CODIGO, DESCRICAO from TBL_CONFBOLETO order by DESCRICAO");
    build();
}

void TFCadBoleto::build() {
    for (const char* campo : {"VALOR", "DESCONTO", "VL_ACRESCIMO", "PORC_MULTA", "PORC_JURO"})
        field(campo).DisplayFormat = "#0.00";

    auto* corpo = new QVBoxLayout(Panel2);
    corpo->setContentsMargins(4, 4, 4, 4);
    auto* campos = new QWidget(Panel2);
    corpo->addWidget(campos);
    FieldGrid grid(campos, &qryTabela);
    auto* codigo = grid.field("Código", "CODIGO");
    caixasSoLeitura({codigo});
    auto* descricao = grid.beside("Descrição", "DESCRICAO");
    descricao->setCharCase(ui::DbEdit::CharCase::Upper);
    auto* numDoc = grid.beside("Núm. Doc.", "NUM_DOC");
    numDoc->setCharCase(ui::DbEdit::CharCase::Upper);
    grid.field<ui::DbDateEdit>("Dt. Documento", "DATA_DOC");
    grid.beside<ui::DbDateEdit>("Dt. Vencimento", "DATA_VENC");
    auto* valor = grid.beside<ui::DbCurrencyEdit>("Valor", "VALOR");
    edValor = valor;
    auto* impressao = grid.beside<ui::DbDateEdit>("Dt. Impressão", "DATA_IMPRESSAO");
    caixasSoLeitura({impressao});
    edUsuario = grid.add("Usuário", new QLineEdit(campos), true);
    edUsuario->setObjectName("edUsuario");
    edUsuario->setReadOnly(true);
    edUsuario->setFocusPolicy(Qt::NoFocus);

    edSacado = new TLookupField(campos);
    edSacado->setObjectName("CHCLIENTE");
    edSacado->bind(&qryTabela, "CHCLIENTE");
    edSacado->Rotulo = "Sacado";
    edSacado->SqlPesquisa =
        "select CODIGO as Codigo, NOME as Nome\rfrom TBL_CLIENTE\rwhere NOME like %1\rorder by NOME";
    edSacado->Colunas = "Codigo;Nome";
    edSacado->CampoChave = "CODIGO";
    edSacado->CampoLocalizar = "Nome";
    edSacado->TituloPesquisa = "Clientes Selecionados";
    edSacado->TabelaDescricao = "TBL_CLIENTE";
    edSacado->CampoDescricao = "NOME";
    edSacado->ClasseEditor = "TFCadCliente";
    // Runs on the customer editor before it opens, so that it starts with the contact kind
    // CLIENTE.
    edSacado->Prepara_Editor = [](TForm* f) { f->setProperty("Tipo_Contato", QString("CLIENTE")); };
    grid.add("Sacado", edSacado);
    field("CHCLIENTE").DisplayLabel = "Sacado";

    QList<ui::DbCurrencyEdit*> numeros;
    numeros << grid.field<ui::DbCurrencyEdit>("% Multa", "PORC_MULTA")
            << grid.beside<ui::DbCurrencyEdit>("% Juros", "PORC_JURO")
            << grid.beside<ui::DbCurrencyEdit>("Descontos", "DESCONTO")
            << grid.beside<ui::DbCurrencyEdit>("Acréscimo", "VL_ACRESCIMO") << valor;
    // The numeric boxes need this filter: eventFilter is where their keys are checked and where
    // typing starts the edit. A currency box added to the form but not to this list would miss
    // both.
    for (ui::DbCurrencyEdit* e : numeros) {
        e->setSelectAllOnEntry(true);
        e->installEventFilter(this);
    }
    edTotal = grid.add("Vl. Total", new QLineEdit(campos), true);
    edTotal->setObjectName("edTotal");
    edTotal->setReadOnly(true);
    edTotal->setFocusPolicy(Qt::NoFocus);
    edTotal->setAlignment(Qt::AlignRight);
    auto* baixado = grid.add(QString(), new ui::DbCheckBox("Baixado", campos), true);
    baixado->setObjectName("BAIXADO");
    baixado->setValueChecked("S");
    baixado->setValueUnchecked("N");
    baixado->bind(&qryTabela, "BAIXADO");
    auto* conf = grid.field<ui::DbLookupCombo>("Tipo Boleto (Banco)", "CHCONFBOLETO");
    conf->setListSource(&qryConf, "CODIGO", "DESCRICAO");
    auto* mensagem = grid.field<ui::DbMemo>("Mensagem do Boleto:", "OBSERVACAO");
    mensagem->setMaxLength(800);
    mensagem->setFixedHeight(70);

    mmInfBoleto = grid.add("Inf. Boleto", new QPlainTextEdit(campos), true);
    mmInfBoleto->setObjectName("mmInfBoleto");
    mmInfBoleto->setReadOnly(true);
    mmInfBoleto->setFixedHeight(70);

    lbOrigem = new QLabel(Panel2);
    lbOrigem->setObjectName("lbOrigem");
    lbOrigem->setStyleSheet("QLabel { color: red; font-weight: bold; }");
    corpo->addWidget(lbOrigem);

    corpo->addWidget(new QLabel("Composição", Panel2));
    grdItens = new ui::DbGrid(Panel2);
    grdItens->setObjectName("grdItens");
    grdItens->setQuery(&qryItens);
    grdItens->setColumns({{"CHMOVIMENTO", "Movimento", 10, {}, {}},
                          {"NUM_DOC", "N. Doc.", 12, {}, {}},
                          {"TIPO_DC", "Tipo", 4, {}, {}},
                          {"VALOR", "Valor", 10, {}, "#0.00"},
                          {"BAIXA", "Baixa", 4, {}, {}}});
    // The grid is the delegate's parent and deletes it.
    grdItens->setItemDelegate(new BolCoresItens(&qryItens, grdItens));
    grdItens->installEventFilter(this);
    corpo->addWidget(grdItens, 1);
    auto* botoes = new QHBoxLayout;
    corpo->addLayout(botoes);
    botoes->addWidget(new QLabel("Movimento:", Panel2));
    edMovimento = new QLineEdit(Panel2);
    edMovimento->setObjectName("edMovimento");
    edMovimento->setMaximumWidth(120);
    edMovimento->installEventFilter(this);
    botoes->addWidget(edMovimento);
    auto botao = [&](const QString& texto, const char* nome) {
        auto* b = new QPushButton(texto, Panel2);
        b->setObjectName(nome);
        botoes->addWidget(b);
        return b;
    };
    spIncluirItem = botao("Incluir", "spIncluirItem");
    spExcluirItem = botao("Excluir", "spExcluirItem");
    spEditarItem = botao("Editar", "spEditarItem");
    botoes->addStretch();

    auto ferramenta = [&](const QString& texto, const char* nome) {
        auto* b = new QToolButton(PanelBtn2);
        b->setObjectName(nome);
        b->setText(texto);
        if (PanelBtn2->layout()) PanelBtn2->layout()->addWidget(b);
        return b;
    };
    spAbreBordero = ferramenta("Abre bordero", "spAbreBordero");
    spImprimir = ferramenta("Imprimir", "spImprimir");

    // Turns a member function into a slot that runs inside runGuarded. Several of these actions
    // can end in db::Abort, and Qt does not support exceptions passing through its signal
    // delivery, so a new button should be connected the same way.
    auto guard = [this](void (TFCadBoleto::*acao)()) {
        return [this, acao] { runGuarded([this, acao] { (this->*acao)(); }); };
    };
    connect(spIncluirItem, &QPushButton::clicked, this, guard(&TFCadBoleto::spIncluirItemClick));
    connect(spExcluirItem, &QPushButton::clicked, this, guard(&TFCadBoleto::spExcluirItemClick));
    connect(spEditarItem, &QPushButton::clicked, this, guard(&TFCadBoleto::spEditarItemClick));
    connect(grdItens, &ui::DbGrid::enterPressed, this, guard(&TFCadBoleto::spEditarItemClick));
    connect(grdItens, &ui::DbGrid::rowDoubleClicked, this, guard(&TFCadBoleto::spEditarItemClick));
    connect(spAbreBordero, &QToolButton::clicked, this, guard(&TFCadBoleto::spAbreBorderoClick));
    connect(spImprimir, &QToolButton::clicked, this, guard(&TFCadBoleto::spImprimirClick));
    actImpressaoMatricial = new QAction(QStringLiteral("Impressão Matricial"), this);
    actImpressaoMatricial->setObjectName("actImpressaoMatricial");
    actImpressaoMatricial->setVisible(false);
    connect(actImpressaoMatricial, &QAction::triggered, this, guard(&TFCadBoleto::ImpressaoMatricialClick));
    // Opening the query can raise this signal and currentChanged for the same slip; mostraSlip is
    // written to be called repeatedly and loads items and bank data once per key.
    connect(&qryTabela, &db::Query::rowsReset, this, [this] { runGuarded([this] { mostraSlip(); }); });
    connect(&qryTabela, &db::Query::currentChanged, this, [this] { runGuarded([this] { mostraSlip(); }); });
    // A changed field refreshes the total alone. The bank data waits until the slip is saved and
    // opened again, or until printing.
    connect(&qryTabela, &db::Query::fieldChanged, this, [this](int) { mostraTotal(); });
    atualizaBotoes();
    FormRegistry::watch(this, [this] { atualizaBotoes(); });
    resize(980, 700);
}

// The key of the current slip, or 0 when the query is closed or empty. Callers treat 0 as no slip
// and stop.
int TFCadBoleto::codigo() {
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return 0;
    return keyField().AsInteger();
}

// The two buttons open windows by class name, so they stay disabled until those classes are
// registered. The watch set in build calls this again when the registry changes.
void TFCadBoleto::atualizaBotoes() {
    spAbreBordero->setEnabled(FormRegistry::has("TFCadBordero"));
    spImprimir->setEnabled(FormRegistry::has("TfrmBoletoImg"));
}

// ---- opening ----

void TFCadBoleto::FormShow() {
    // While carregado_ is false, signals raised by the base class opening the query refresh the
    // labels and the total but load no items. -1 cannot be equal to a key or to the 0 of an empty
    // query, so the mostraSlip at the end loads once for certain.
    carregado_ = false;
    chaveMostrada_ = -1;
    if (!qryConf.Active()) qryConf.Open();
    TFCadModelo::FormShow();
    // The state is checked besides Inclusao because qryTabelaAfterInsert cancels the new record
    // when no configuration exists; there is then nothing to fill in.
    if (Inclusao && qryTabela.State() == db::DataSetState::Insert) {
        if (Dt_Vencimento.isValid()) field("DATA_VENC").setAsDate(Dt_Vencimento);
        if (Cod_Cliente > 0) field("CHCLIENTE").setValue(Cod_Cliente);
        if (!Lista_Movimentos.isEmpty())
            runGuarded([this] { prefillMovimentos(); });
        else
            runGuarded([this] { prefillValor(); });
    }
    carregado_ = true;
    mostraSlip();
}

// The slip and its items are saved in one transaction, so a failing entry leaves no slip behind.
void TFCadBoleto::prefillMovimentos() {
    // Builds the slip with a direct insert instead of posting the editor's record, since slip and
    // items must share one transaction. The pending record serves as the source of the values and
    // is cancelled once the insert has gone through.
    if (!Origem_Geral.isEmpty()) {
        field("CH_ORIGEM").setValue(Ch_Origem);
        field("ORIGEM_GERAL").setValue(Origem_Geral);
    }
    // 0.01, so that VALOR is above zero when the required fields are checked and when the row is
    // inserted.
    field("VALOR").setAsMoney(db::Money::fromScaled(1, -2));
    // A refused list leaves the new slip as it was, without the placeholder.
    auto desfaz = qScopeGuard([this] { field("VALOR").setAsMoney(db::Money()); });
    checkRequiredFields();
    // The whole list is parsed before a key is drawn or a transaction begun, so a malformed entry
    // costs neither.
    QList<BolEntrada> entradas;
    for (const QString& texto : Lista_Movimentos)
        entradas << bolEntrada(texto);
    const int chave = Modulo->Gera_codigo(keyGenerator);
    allOrNothing(&Modulo->Conect, [&](db::Transaction& t) {
        db::Query q(&Modulo->Conect, &t);
        // Columns and parameters come from the same list, which keeps them matched. Null fields
        // are left out of the statement, and CODIGO and NUM_DOC are skipped because they get their
        // own values: an empty document number becomes the new key.
        QStringList colunas;
        for (const QString& nome : qryTabela.FieldNames())
            if (nome != "CODIGO" && nome != "NUM_DOC" && !field(nome).IsNull()) colunas << nome;
        q.setSQL("insert into TBL_BOLETO (CODIGO, NUM_DOC, " + colunas.join(", ") +
                 ") values (:CODIGO, :NUM_DOC, :" + colunas.join(", :") + ")");
        q.ParamByName("CODIGO").setAsInteger(chave);
        const QString numDoc = field("NUM_DOC").AsString().trimmed();
        q.ParamByName("NUM_DOC").setAsString(numDoc.isEmpty() ? QString::number(chave) : numDoc);
        for (const QString& nome : colunas)
            q.ParamByName(nome).setValue(field(nome).Value());
        q.ExecSQL();
        db::Query item(&Modulo->Conect, &t);
        item.setSQL(kBolInsereItem);
        for (const BolEntrada& e : entradas) {
            // The opener checked it; another workstation may have put it on a slip since.
            bolMovimentoLivre(t, e.movimento, true);
            item.ParamByName("CHBOLETO").setAsInteger(chave);
            item.ParamByName("CHMOVIMENTO").setAsInteger(e.movimento);
            item.ParamByName("VALOR").setAsMoney(e.valor);
            item.ExecSQL();
        }
    });
    // From here the slip exists in the database, so the guard must no longer touch VALOR. The
    // editor's own record is cancelled, or it could be saved as a second slip, and the stored one
    // is opened in its place.
    desfaz.dismiss();
    qryTabela.Cancel();
    Chave_Salva = chave;
    Registro_Alterado = 1;
    reabre(chave);
}

// For an opener that sends one value and no movement list. The observation is appended, not
// assigned, so the instructions that qryTabelaAfterInsert took from the configuration stay in
// front of it.
void TFCadBoleto::prefillValor() {
    field("VALOR").setAsMoney(Valor);
    field("DESCRICAO").setValue(Descricao);
    field("CH_ORIGEM").setValue(Ch_Origem);
    field("ORIGEM_GERAL").setValue(Origem_Geral);
    field("OBSERVACAO").setValue(field("OBSERVACAO").AsString() + "\r" + Observacao);
}

void TFCadBoleto::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    field("DATA_DOC").setAsDate(os::Clock::today());
    field("CHUSUARIO").setValue(Cod_Usuario);
    field("BAIXADO").setValue(QString("N"));
    for (const char* campo : {"VALOR", "DESCONTO", "VL_ACRESCIMO"})
        field(campo).setAsMoney(db::Money());
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL("select CODIGO, MULTA, JUROS, INSTRUCAO1, INSTRUCAO2, INSTRUCAO3, INSTRUCAO4\n"
             "from TBL_CONFBOLETO\nwhere PADRAO = :padrao\norder by DESCRICAO");
    // Looks for a configuration marked as default and, failing that, one marked N; the first by
    // description is used. With neither, the new record is cancelled, because a slip needs a
    // configuration for its bank data.
    for (const char* padrao : {"S", "N"}) {
        q.Close();
        q.ParamByName("padrao").setAsString(padrao);
        q.Open();
        if (!q.IsEmpty()) break;
    }
    if (q.IsEmpty()) {
        Mensagem(kSemConfiguracao, MessageKind::Alerta);
        qryTabela.Cancel();
        return;
    }
    field("CHCONFBOLETO").setValue(q.FieldByName("CODIGO").Value());
    field("PORC_MULTA").setAsMoney(q.FieldByName("MULTA").AsMoney());
    field("PORC_JURO").setAsMoney(q.FieldByName("JUROS").AsMoney());
    QStringList instrucoes;
    for (int i = 1; i <= 4; ++i) {
        const QString linha = q.FieldByName(QString("INSTRUCAO%1").arg(i)).AsString();
        if (!linha.trimmed().isEmpty()) instrucoes << linha;
    }
    field("OBSERVACAO").setValue(instrucoes.join("\r"));
}

// ---- the slip on screen ----

void TFCadBoleto::dsTabelaStateChange() {
    TFCadModelo::dsTabelaStateChange();
    mostraOrigem();
}

// CH_ORIGEM is a number whose table depends on ORIGEM_GERAL, so the two are read together. An
// empty or unknown origin shows as local, and the borderô button appears for origin C alone, where
// CH_ORIGEM is a borderô item.
void TFCadBoleto::mostraOrigem() {
    const bool temRegistro = qryTabela.Active() && !qryTabela.IsEmpty();
    const QString origem = temRegistro ? field("ORIGEM_GERAL").AsString().trimmed() : QString();
    const QString chave = temRegistro ? field("CH_ORIGEM").AsString() : QString();
    QString texto = " Origem: Local";
    if (origem == "M") texto = " Origem: Movimentação Financeira nº " + chave;
    if (origem == "V") texto = " Origem: Venda Consolidada nº " + chave;
    if (origem == "O") texto = " Origem: Ordem de Serviço nº " + chave;
    if (origem == "C") texto = " Origem: Item Bordero nº " + chave;
    lbOrigem->setText(texto);
    spAbreBordero->setVisible(origem == "C");
}

// Value less discount plus surcharge: 100 with a discount of 10 and a surcharge of 2.50 shows
// 92.50. The same sum appears in bolTotalPositivo, qryTabelaBeforePost and Regenera, and the four
// must stay alike.
void TFCadBoleto::mostraTotal() {
    const bool temRegistro = qryTabela.Active() && !qryTabela.IsEmpty();
    if (!temRegistro) {
        edTotal->clear();
        return;
    }
    const db::Money total =
        field("VALOR").AsMoney() - field("DESCONTO").AsMoney() + field("VL_ACRESCIMO").AsMoney();
    edTotal->setText(total.toString(2));
}

// A slip with items has its value box locked; without items the value is typed by hand.
void TFCadBoleto::abreItens() {
    qryItens.Close();
    qryItens.ParamByName("cod").setAsInteger(codigo());
    qryItens.Open();
    if (qryItens.IsEmpty())
        Habilita_DBEdit(edValor);
    else
        Desabilita_DBEdit(edValor);
}

void TFCadBoleto::mostraSlip() {
    mostraOrigem();
    mostraTotal();
    const bool temRegistro = qryTabela.Active() && !qryTabela.IsEmpty();
    edUsuario->setText(temRegistro
                           ? Busca_Descricao("TBL_USUARIO", "NOME", "CODIGO", field("CHUSUARIO").Value())
                           : QString());
    // The labels above follow every signal; items and bank data cost queries, so they load only
    // after FormShow has finished and when the key differs from the last one shown. The key is
    // stored before the loading, so a signal raised meanwhile stops here.
    if (!carregado_) return;
    const int cod = codigo();
    if (cod == chaveMostrada_) return;
    chaveMostrada_ = cod;
    abreItens();
    if (cod != 0)
        Regenera();
    else
        mmInfBoleto->clear();
}

// Loads the slip again even when its key is already on screen, a case mostraSlip would skip. The
// cursor ends on the last item, not on the one selected before.
void TFCadBoleto::reabre(int cod) {
    qryTabela.Close();
    qryTabela.ParamByName(keyParameter).setAsInteger(cod);
    qryTabela.Open();
    chaveMostrada_ = cod;
    abreItens();
    qryItens.Last();
    mostraTotal();
    Regenera();
}

// ---- saving ----

void TFCadBoleto::qryTabelaBeforePost() {
    // The base hook goes first; the key is read after it, both as the default document number and
    // for the query's parameter.
    TFCadModelo::qryTabelaBeforePost();
    if (field("NUM_DOC").AsString().trimmed().isEmpty()) field("NUM_DOC").setValue(keyField().AsString());
    const db::Money total =
        field("VALOR").AsMoney() - field("DESCONTO").AsMoney() + field("VL_ACRESCIMO").AsMoney();
    // A value of 100 with a discount of 100 and no surcharge gives 0 and is refused; the abort
    // stops the post.
    if (total <= db::Money()) {
        Mensagem(kBolValorZero, MessageKind::Alerta);
        db::Abort();
    }
    // Tested with the full text, the multa and juros lines as well as the message, so a message
    // that fits alone can still be refused. The check belongs here because later the slip would
    // already be saved.
    const QStringList instrucoes = Instrucoes_Boleto(
        field("PORC_MULTA").AsMoney(), field("PORC_JURO").AsMoney(), field("OBSERVACAO").AsString());
    if (!TfrmBoletoImg::Instrucoes_Cabem(instrucoes.join('\n'))) {
        Mensagem(TfrmBoletoImg::kInstrucoesNaoCabem, MessageKind::Alerta);
        db::Abort();
    }
    // The query now points at this slip, so reopening it finds a new record too and not the key it
    // was first opened with.
    qryTabela.ParamByName(keyParameter).setValue(keyField().Value());
}

// Reloading is queued because reabre closes the very query whose post is still running. When the
// call arrives the user may have started another edit or moved to another slip, hence the two
// checks. With the form as the context object, Qt drops the call if the window is gone by then.
void TFCadBoleto::qryTabelaAfterPost() {
    TFCadModelo::qryTabelaAfterPost();
    const int cod = keyField().AsInteger();
    // The saved slip as the database keeps it; then its bank data once more.
    QMetaObject::invokeMethod(
        this,
        [this, cod] {
            runGuarded([this, cod] {
                if (!isEditing() && codigo() == cod) reabre(cod);
            });
        },
        Qt::QueuedConnection);
}

// ---- bank data ----

bool TFCadBoleto::Regenera() {
    // Returns false when there is no slip or the generator refuses the data, and spImprimirClick
    // then does not print. The slip's values come from the fields on screen, the configuration and
    // payer from the database.
    const int cod = codigo();
    if (cod == 0) return false;
    auto g = std::make_unique<TGeradorBoleto>();
    g->LimparTudo();
    DadosBoleto d;
    // A short transaction of its own, ended before the generator runs, so the reading leaves the
    // window's transaction alone.
    db::Transaction t(&Modulo->Conect);
    db::Query conf(&Modulo->Conect, &t);
    conf.setSQL("select C.AGENCIA, B.NUM_BANCO, C.CEDENTE, C.COD_CEDENTE, C.DIGITO_CONTACORRENTE, "
                "C.CONTACORRENTE, C.CARTEIRA, C.MODALIDADE_CONTA, C.CONVENIO\n"
                "from TBL_CONFBOLETO C\nleft join TBL_BANCOBOLETO B on (B.CODIGO = C.CH_BANCOBOLETO)\n"
                "where C.CODIGO = :cod");
    conf.ParamByName("cod").setValue(field("CHCONFBOLETO").Value());
    conf.Open();
    d.leConfiguracao(conf);

    d.codigo = cod;
    d.dataDoc = field("DATA_DOC").AsDate();
    d.numDoc = field("NUM_DOC").AsString();
    d.dataVenc = field("DATA_VENC").AsDate();
    d.total = field("VALOR").AsMoney() - field("DESCONTO").AsMoney() + field("VL_ACRESCIMO").AsMoney();

    db::Query sacado(&Modulo->Conect, &t);
    sacado.setSQL("select NOME, ENDERECO, BAIRRO, CEP, ESTADO, CIDADE, TIPOPESSOA, CPF, CGC\n"
                  "from TBL_CLIENTE\nwhere CODIGO = :cod");
    sacado.ParamByName("cod").setValue(field("CHCLIENTE").Value());
    sacado.Open();
    d.leSacado(sacado);
    t.Commit();
    Preenche_Gerador(*g, d);
    // Here each line of the message is an instruction of its own.
    QString linhas = field("OBSERVACAO").AsString();
    // The pair is replaced first; the other way round one Windows line break would become two and
    // add an empty instruction.
    linhas.replace("\r\n", "\n").replace('\r', '\n');
    // Replaces the generator's instructions, so it has to come after Preenche_Gerador. The message
    // argument is left empty because its lines are added one by one below: "A\rB" becomes two
    // instructions after those for multa and juros.
    g->Instrucoes = Instrucoes_Boleto(field("PORC_MULTA").AsMoney(), field("PORC_JURO").AsMoney(), {});
    if (!linhas.isEmpty()) g->Instrucoes << linhas.split('\n');

    try {
        g->GerarDados();
    } catch (const EGeradorBoleto& e) {
        Mensagem(e.mensagem(), MessageKind::Alerta);
        return false;
    }
    const TDadosGerados& dg = g->DadosGerados();
    mmInfBoleto->setPlainText(QStringList{"Agencia / Cod.Cedente: " + dg.AgenciaCodigoCedente,
                                          "Nome Banco: " + dg.NomeBanco, "Nosso Número: " + dg.NumeroBancario,
                                          "Digitavel: " + dg.LinhaDigitavel}
                                  .join('\n'));
    return true;
}

// ---- items ----

void TFCadBoleto::spIncluirItemClick() {
    bool ok = false;
    const int movimento = edMovimento->text().trimmed().toInt(&ok);
    if (!ok || movimento <= 0) {
        Mensagem(kBolNaoLocalizado, MessageKind::Alerta);
        return;
    }
    {
        // A first check without a lock, before anything is saved: a movement that cannot be used
        // leaves the user's unsaved changes as they were.
        db::Transaction t(&Modulo->Conect);
        bolMovimentoLivre(t, movimento, false);
    }
    if (isEditing()) qryTabela.Post();
    const int cod = codigo();
    // Still editing after the post, or no key, means there is no saved slip to attach the item to.
    if (cod == 0 || isEditing()) return;
    allOrNothing(&Modulo->Conect, [&](db::Transaction& t) {
        // Checked again, now with the row locked until the item is committed, since the movement
        // may have been taken after the first check. The value stored is the one read under the
        // lock.
        const db::Money valor = bolMovimentoLivre(t, movimento, true);
        db::Query item(&Modulo->Conect, &t);
        item.setSQL(kBolInsereItem);
        item.ParamByName("CHBOLETO").setAsInteger(cod);
        item.ParamByName("CHMOVIMENTO").setAsInteger(movimento);
        item.ParamByName("VALOR").setAsMoney(valor);
        item.ExecSQL();
        bolTotalPositivo(t, cod);
    });
    edMovimento->clear();
    Registro_Alterado = 1;
    // The item was written through another transaction; the window's own is committed before
    // reabre reads slip and items through it.
    commitRetaining();
    reabre(cod);
}

void TFCadBoleto::spExcluirItemClick() {
    if (!qryItens.Active() || qryItens.IsEmpty()) return;
    // Taken before the post, so the row the user picked is the one deleted whatever the post does
    // to the grid.
    const int item = qryItens.FieldByName("CODIGO").AsInteger();
    // The slip as on screen first, so the total checked is the one the user sees.
    if (isEditing()) qryTabela.Post();
    const int cod = codigo();
    if (cod == 0 || isEditing()) return;
    allOrNothing(&Modulo->Conect, [&](db::Transaction& t) {
        db::Query q(&Modulo->Conect, &t);
        q.setSQL("delete from TBL_ITENS_BOLETO where CODIGO = :cod");
        q.ParamByName("cod").setAsInteger(item);
        q.ExecSQL();
        // Taking out an item that would leave the slip at zero or less is refused, and the item
        // stays.
        bolTotalPositivo(t, cod);
    });
    Registro_Alterado = 1;
    commitRetaining();
    reabre(cod);
}

void TFCadBoleto::spEditarItemClick() {
    if (!qryItens.Active() || qryItens.IsEmpty()) return;
    const int item = qryItens.FieldByName("CODIGO").AsInteger();
    EditorRequest request;
    // The editor opens on the movement, not on the item. The items are read again afterwards
    // because number, kind, settlement and custody come from the movement through the join, and
    // the cursor is put back on the same item.
    request.key = qryItens.FieldByName("CHMOVIMENTO").Value();
    request.open(QStringLiteral("TFCadMovimento"));
    abreItens();
    qryItens.Locate("CODIGO", item);
}

// ---- borderô and print ----

void TFCadBoleto::spAbreBorderoClick() {
    if (!FormRegistry::has("TFCadBordero")) return;
    // CH_ORIGEM holds the borderô item, so the borderô itself is looked up through it; an item
    // that no longer exists gives an empty text and nothing opens.
    const QVariant item = field("CH_ORIGEM").Value();
    const QString bordero = Busca_Descricao("TBL_BORDERO_ITENS", "CHBORDERO", "CODIGO", item);
    if (bordero.isEmpty()) return;
    EditorRequest request;
    request.key = bordero.toInt();
    request.showNavigation = false;
    // The editor is told which item brought the user there, and its insert and delete buttons are
    // hidden along with the navigation.
    request.prepare = [item](TForm* f) {
        f->setProperty("Cod_Item", item.toInt());
        for (const char* nome : {"spIncluir", "spExcluir"})
            if (auto* w = f->findChild<QWidget*>(nome)) w->hide();
    };
    request.open(QStringLiteral("TFCadBordero"));
}

void TFCadBoleto::spImprimirClick() {
    if (!FormRegistry::has("TfrmBoletoImg")) return;
    // Printing works from the saved slip, as the print window receives only its key. If the form
    // is still editing after the save, the save was refused and printing stops.
    if (isEditing()) acSalvarExecute();
    if (isEditing() || codigo() == 0) return;
    if (!Regenera()) return;
    const int cod = codigo();
    TForm* f =
        FormRegistry::create("TfrmBoletoImg", [cod](TForm* form) { form->setProperty("Cod_Boleto", cod); });
    if (f) Abre_Form(f, 3);
}

void TFCadBoleto::ImpressaoMatricialClick() {
    if (codigo() == 0 && !isEditing()) return;
    // The print date is written through a normal save, so the checks in qryTabelaBeforePost apply,
    // and a refused save prints nothing.
    startEditing();
    field("DATA_IMPRESSAO").setAsDate(os::Clock::today());
    acSalvarExecute();
    if (isEditing() || codigo() == 0) return;
    // The configured bank account gives the bank's compensation number. A missing setting counts
    // as account 0, and a number that does not parse is passed on as 0.
    const QString conta = Modulo->Le_Config("BANCO_BOL", "0").trimmed();
    const QString banco = Busca_Descricao("TBL_AGENBANC", "N_COMPENSACAO", "COD_AGENBANC", conta.toInt());
    Imprime_Boleto_Matricial(codigo(), banco.trimmed().toInt());
}

// ---- keys ----

bool TFCadBoleto::FormKeyPress(QKeyEvent* e) {
    // Typed text goes in as typed: no upper-casing and no refused characters here.
    if (isTypedCharacter(e) || e->matches(QKeySequence::Paste) || e->key() == Qt::Key_Backspace ||
        e->key() == Qt::Key_Delete || e->matches(QKeySequence::Cut)) {
        // These two do not edit the slip's fields, so typing in them must not put the slip into
        // edit mode. Elsewhere the key is swallowed when the edit cannot begin.
        if (keyTarget() == edMovimento || keyTarget() == grdItens) return false;
        return !beginEditOnTyping(e);
    }
    return false;
}

// Sees the keys of the items grid, the movement box and the currency boxes, the widgets build
// installed it on. Returning true keeps the key from the widget.
bool TFCadBoleto::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (watched == grdItens && k->key() == Qt::Key_Delete) {
            runGuarded([this] { spExcluirItemClick(); });
            return true;
        }
        // Enter adds the movement and is swallowed, so the form does not act on it as well.
        if (watched == edMovimento && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            runGuarded([this] { spIncluirItemClick(); });
            return true;
        }
        if (auto* e = qobject_cast<ui::DbCurrencyEdit*>(watched)) {
            // The edit has to begin before the character reaches the box; if it cannot, the key is
            // dropped. Keys with no printable text, such as the arrows, skip this test and go on
            // to the numeric filter.
            if (!k->text().isEmpty() && k->text().at(0).isPrint() && !beginEditOnTyping(k)) return true;
            if (Filtra_Tecla_Numerica(e, k)) return true;
        }
    }
    return TFCadModelo::eventFilter(watched, event);
}
