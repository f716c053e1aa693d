/*
 * Drives the editor for one financial movement, which is also one installment of a group: its
 * header, items, settlement, origin, cheques and sibling installments. A change of row in
 * qryTabela leads to mostraParcela, which reopens the dependent queries for the new key; a change
 * of a field leads to mostraTotal, which redraws. A save passes through qryTabelaBeforePost, which
 * numbers, checks and snapshots the header, then qryTabelaAfterPost, which adds the partial
 * settlement or rolls back and puts the edit back on screen. The queries share the transaction
 * ibtTabela. Adding items, cheques or installments posts the header first, because they need its
 * key.
 */
#include "CadMovimentoU.h"

#include "AmountText.h"
#include "CadAuxItensMovU.h"
#include "CaptionGrid.h"
#include "Clock.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbError.h"
#include "DbGrid.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "EditorRequest.h"
#include "FormRegistry.h"
#include "FormatoFinanceiro.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ListWidgets.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "MovDocumentos.h"
#include "MovimentoOrigem.h"
#include "Prompter.h"
#include "SituacaoDocumento.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <utility>

namespace {

// COD_MOVIMENTO has to stay the second column: restauraEdicao takes the key from index 1 of the
// values it saved. The outer join brings in LOGIN for display and keeps a movement whose user row
// is gone.
const QString kSelectMovimento =
    "select M.NUM_DOC, M.COD_MOVIMENTO, M.DT_FATURAMENTO, M.HISTORICO, M.VALOR_TOTAL, M.DT_VENCIMENTO, "
    "M.TIPO_DC,\n"
    "  M.DT_BAIXA, M.CH_COD_CONTA_FIN, M.CH_COD_CONTATO, M.CH_COD_TIPO_FATURA, M.DT_CADASTRO, M.BAIXA,\n"
    "  M.CH_COD_USUARIO, M.PARCELA, M.CH_MOV_PARC1, M.CH_COD_CONDPAG, M.DT_EXCLUSAO, M.EXCLUSAO,\n"
    "  M.CH_COD_USUARIO_EXCLUSAO, U.LOGIN, M.ORIGEM, M.CH_ORIGEM, M.CUSTODIA, M.DT_CUSTODIA, M.ORIGEM_SEC,\n"
    "  M.CH_ORIGEM_SEC\n"
    "from TBL_MOVIMENTO M\n"
    "LEFT OUTER JOIN TBL_USUARIO U ON (U.CODIGO=M.CH_COD_USUARIO)\n"
    "where COD_MOVIMENTO = :cod";
// The first installment carries its own code in CH_MOV_PARC1, so this one condition returns it
// together with its siblings. The order by Parcela lets FormClose take the first row as the lowest
// live installment.
const QString kParcelasMov =
    "select * from TBL_MOVIMENTO\nWhere CH_MOV_PARC1 = :cod and EXCLUSAO='N'\nOrder by Parcela";
// The three deletion columns are selected so that spExcluiItensClick can set them through this
// query. Once marked 'S' the row fails the last condition and disappears at the next opening. The
// left join keeps an item whose account row is missing.
const QString kItensMov =
    "select M.VALOR, C.DESCRICAO, M.CH_COD_CONTA, M.COD_ITENS_MOV, M.CH_COD_MOVIMENTO,\n"
    "  M.EXCLUSAO, M.DT_EXCLUSAO, M.CH_COD_USUARIO_EXCLUSAO\n"
    "from TBL_ITENS_MOV M\n"
    "left join TBL_CONTAS C on C.COD_CONTA = M.CH_COD_CONTA\n"
    "where M.CH_COD_MOVIMENTO =:cod AND M.EXCLUSAO='N'";
const QString kTotalMov = "select VALOR_TOTAL from TBL_MOVIMENTO\nwhere COD_MOVIMENTO = :cod";
// The parameter is called saldo but takes the code of the account, as abreSaldo fills it.
const QString kSaldoMov = "select SALDO from TBL_CONTAS_FIN\nwhere COD_CONTAS_FIN =:saldo";
const QString kContaRepetidaMov = "select count(COD_ITENS_MOV) from TBL_ITENS_MOV\n"
                                  "where CH_COD_MOVIMENTO=:valida_movimento and CH_COD_CONTA=:valida_conta";
// Rows marked as deleted are left out. The count serves two places: the data handed to a partial
// settlement, and the extra question asked before a movement with items is deleted.
const QString kItensVivosMov = "SELECT COUNT(COD_ITENS_MOV) AS QTD_COD_MOV FROM TBL_ITENS_MOV\n"
                               "WHERE CH_COD_MOVIMENTO=:CODQTD and EXCLUSAO='N'";
const QString kTemCertezaMov = "Tem certeza que deseja excluir?";

// Insert counts as editing, so code that posts or cancels pending work treats a new row like a
// changed one.
bool movEditando(const db::Query& q) {
    return q.State() == db::DataSetState::Edit || q.State() == db::DataSetState::Insert;
}

// Keys and account codes use 0 for "none", so 0 is as empty as null or blanks. The test is on the
// text: "0" is empty, "0.00" is not, so this suits codes and not amounts.
bool movVazio(const QVariant& v) {
    return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty() || v.toString() == "0";
}

// "Valor Pago" and "Diferença" in the "0.00" format.
QString valorPainel(db::Money v) {
    // Puts back a zero missing before the comma: ",50" becomes "0,50", and "-,50" becomes "-0,50"
    // because the zero goes in at index 1, after the sign. Other texts pass unchanged.
    QString t = Formato_Ponto00(v);
    if (t.startsWith(',')) t.prepend('0');
    if (t.startsWith("-,")) t.insert(1, '0');
    return t;
}

// The parent widget owns the button, so callers keep a plain pointer and do not delete it.
QPushButton* botaoMovimento(QWidget* parent, const QString& texto, const QString& nome) {
    auto* b = new QPushButton(texto, parent);
    b->setObjectName(nome);
    return b;
}

} // namespace

const QString TFCadMovimento::Msg_Sem_Conta_Padrao = "Não existe conta padrão configurada, defina agora!";
const QString TFCadMovimento::Msg_Excluir_Itens =
    "Para excluir o registro é necessário excluir os itens do movimento, deseja continuar com a exclusão?";

const EditorSpec& TFCadMovimento::Spec() {
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid.
    static const EditorSpec spec{"Cadastro de Movimento", 41, kSelectMovimento, "TBL_MOVIMENTO",
                                 "COD_MOVIMENTO",         {}};
    return spec;
}

// Builds the window from top to bottom (header, settlement panel, buttons, tabs, installment list)
// and connects the signals once the widgets exist. The queries are created on ibtTabela, so items,
// totals and installments read here include this form's own uncommitted writes.
TFCadMovimento::TFCadMovimento()
    : qryMovParc(&Modulo->Conect, &ibtTabela), qryItensMov(&Modulo->Conect, &ibtTabela),
      qryRefreshMov(&Modulo->Conect, &ibtTabela), qry_saldoatual(&Modulo->Conect, &ibtTabela),
      qryOrigem(&Modulo->Conect, &ibtTabela) {
    applySpec(Spec());
    qryMovParc.setSQL(kParcelasMov);
    qryItensMov.setSQL(kItensMov);
    // The select joins the accounts table, so the update object names the one table to write and
    // the key that finds the row. DESCRICAO is there for display.
    upItensMov.setTable("TBL_ITENS_MOV", {"COD_ITENS_MOV"});
    qryItensMov.setUpdateObject(&upItensMov);
    qryRefreshMov.setSQL(kTotalMov);
    qry_saldoatual.setSQL(kSaldoMov);

    auto labelled = [this](const char* nome, const QString& rotulo, bool obrigatorio = false) {
        db::Field& f = field(nome);
        f.DisplayLabel = rotulo;
        f.Required = obrigatorio;
    };
    labelled("TIPO_DC", "Tipo de Movimento", true);
    labelled("CH_COD_CONTATO", "Contato", true);
    labelled("CH_COD_TIPO_FATURA", "Tipo de Fatura", true);
    // the database keeps the total; a save never writes it
    field("VALOR_TOTAL").ReadOnly = true;
    // LOGIN comes from the joined user table and is no column of TBL_MOVIMENTO. The ReadOnly flag
    // also makes restauraEdicao skip the field when it writes the saved values back.
    field("LOGIN").ReadOnly = true;

    auto* corpo = new QVBoxLayout(Panel2);
    corpo->setContentsMargins(4, 4, 4, 4);
    auto* cabecalho = new QGridLayout;
    corpo->addLayout(cabecalho);
    CaptionGrid g(Panel2, cabecalho, &qryTabela);
    edCodigo = g.edit("COD_MOVIMENTO", true);
    g.add(0, 0, "Código", edCodigo);
    edNumDoc = g.edit("NUM_DOC");
    g.add(0, 1, "Num. Doc.", edNumDoc);
    g.add(0, 2, "Dt. Faturamento", g.bound<ui::DbDateEdit>("DT_FATURAMENTO"));
    g.add(0, 3, "Dt. Vencimento", g.bound<ui::DbDateEdit>("DT_VENCIMENTO"));
    g.add(0, 4, "Parc.", g.edit("PARCELA", true));
    // Not bound to VALOR_TOTAL: mostraTotal writes the text, because it also picks the colour by
    // the type of movement.
    edTotal = new QLineEdit(Panel2);
    edTotal->setObjectName("edTotal");
    edTotal->setReadOnly(true);
    edTotal->setFocusPolicy(Qt::NoFocus);
    edTotal->setAlignment(Qt::AlignRight);
    g.add(0, 5, "Total", edTotal);

    rgTipo = new ui::DbRadioGroup("Tipo de Movimento", {"Receita (C)", "Despesa (D)", "Investimento (I)"},
                                  {"C", "D", "I"}, 3, Panel2);
    rgTipo->setObjectName("TIPO_DC");
    rgTipo->bind(&qryTabela, "TIPO_DC");
    cabecalho->addWidget(rgTipo, 2, 0, 2, 3);
    g.add(1, 3, "Dt. Cadastro", g.edit("DT_CADASTRO", true));
    g.add(1, 4, "Usuário (Cadastro)", g.edit("LOGIN", true));
    // The settlement panel has an editable input for the same field, named DT_BAIXA. This
    // read-only copy gets a name of its own so that a search by object name can tell the two
    // apart.
    auto* dtBaixaCopia = g.edit("DT_BAIXA", true);
    dtBaixaCopia->setObjectName("edDtBaixaCopia");
    g.add(1, 5, "Dt. Baixa", dtBaixaCopia);

    // Capturing by reference works because the helper is called while the constructor runs and is
    // not stored. The bank's lookup is built by hand further down, since its parent is pnBaixa and
    // not Panel2.
    auto lookup = [&](const QString& nome, const QString& rotulo, const char* campo) {
        auto* l = new TLookupField(Panel2);
        l->setObjectName(nome);
        l->bind(&qryTabela, campo);
        l->Rotulo = rotulo;
        return l;
    };
    edContato = lookup("edContato", "Contato", "CH_COD_CONTATO");
    // Colunas and CampoLocalizar below refer to the aliases of this select, so an alias renamed
    // here has to be renamed there as well.
    edContato->SqlPesquisa = "Select M.CODIGO as Codigo, M.NOME AS Nome, M.NOME_FANTASIA AS Nome_Fantasia\r"
                             "FROM TBL_CLIENTE M\rWHERE M.Nome LIKE %1\rORDER BY M.Nome";
    edContato->Colunas = "Codigo;Nome;Nome_Fantasia";
    edContato->CampoChave = "CODIGO";
    edContato->CampoLocalizar = "Nome";
    edContato->TituloPesquisa = "Contatos Selecionadas";
    edContato->TabelaDescricao = "TBL_CLIENTE";
    edContato->CampoDescricao = "NOME";
    edContato->ClasseEditor = "TFCadCliente";
    edContato->Prepara_Editor = [](TForm* f) { f->setProperty("Tipo_Contato", QString("CLIENTE")); };
    g.add(2, 0, "Contato", edContato, 3);
    edTipoFatura = lookup("edTipoFatura", "Tipo de Fatura", "CH_COD_TIPO_FATURA");
    edTipoFatura->SqlPesquisa =
        "Select M.COD_TIPO_FATURA, M.DESCRICAO AS Tipo_Fatura\rFROM TBL_TIPO_FATURA M\r"
        "WHERE M.DESCRICAO LIKE %1\rORDER BY M.DESCRICAO";
    edTipoFatura->Colunas = "Tipo_Fatura";
    edTipoFatura->CampoChave = "COD_TIPO_FATURA";
    edTipoFatura->CampoLocalizar = "Tipo_Fatura";
    edTipoFatura->TituloPesquisa = "Lista Tipo de Faturas";
    edTipoFatura->TabelaDescricao = "TBL_TIPO_FATURA";
    edTipoFatura->CampoDescricao = "DESCRICAO";
    edTipoFatura->CampoChaveDescricao = "COD_TIPO_FATURA";
    edTipoFatura->ClasseEditor = "TFCadTipoFatura";
    // Links two callbacks: Prepara_Editor notes whether the invoice type editor was opened to add
    // a type, and the next key change then moves the focus to the document number. The flag is
    // shared because both lambdas outlive the constructor. The exchange clears it, so a later
    // ordinary choice from the list leaves the focus alone.
    auto tipoIncluido = std::make_shared<bool>(false);
    edTipoFatura->Prepara_Editor = [tipoIncluido](TForm* f) {
        *tipoIncluido = f->property("Inclusao").toBool();
    };
    connect(edTipoFatura, &TLookupField::chaveAlterada, this, [this, tipoIncluido] {
        if (std::exchange(*tipoIncluido, false)) edNumDoc->setFocus();
    });
    g.add(2, 3, "Tipo de Fatura", edTipoFatura, 3);
    edCondPag = lookup("edCondPag", "Cond. de Pag.", "CH_COD_CONDPAG");
    edCondPag->SqlPesquisa = "Select C.CODIGO, C.DESCRICAO AS Condicoes\rFROM TBL_CONDPAG C\r"
                             "WHERE C.DESCRICAO LIKE %1\rORDER BY C.CODIGO";
    edCondPag->Colunas = "Condicoes";
    edCondPag->CampoChave = "CODIGO";
    edCondPag->CampoLocalizar = "Condicoes";
    edCondPag->TituloPesquisa = "Condições Selecionadas";
    edCondPag->TabelaDescricao = "TBL_CONDPAG";
    edCondPag->CampoDescricao = "DESCRICAO";
    edCondPag->ClasseEditor = "TFCadCondPag";
    g.add(3, 0, "Cond. de Pag.", edCondPag, 3);
    auto* historico = new ui::DbMemo(Panel2);
    historico->setObjectName("HISTORICO");
    historico->bind(&qryTabela, "HISTORICO");
    historico->setMaximumHeight(48);
    g.add(3, 3, "Histórico", historico, 3);

    // settlement
    pnBaixa = new QFrame(Panel2);
    pnBaixa->setObjectName("pnBaixa");
    pnBaixa->setFrameShape(QFrame::StyledPanel);
    auto* baixa = new QHBoxLayout(pnBaixa);
    rgBaixa = new ui::DbRadioGroup("Baixado", {"Sim", "Não"}, {"S", "N"}, 2, pnBaixa);
    rgBaixa->setObjectName("BAIXA");
    rgBaixa->bind(&qryTabela, "BAIXA");
    baixa->addWidget(rgBaixa);
    auto* formBaixa = new QFormLayout;
    baixa->addLayout(formBaixa);
    auto* dtBaixa = new ui::DbDateEdit(pnBaixa);
    dtBaixa->setObjectName("DT_BAIXA");
    dtBaixa->bind(&qryTabela, "DT_BAIXA");
    // Kept through a base class pointer. saiDataBaixa casts it back to DbDateEdit to read the
    // date, so the widget behind it has to remain of that type.
    edDtBaixa = dtBaixa;
    formBaixa->addRow("Dt. Baixa", dtBaixa);
    edBanco = new TLookupField(pnBaixa);
    edBanco->setObjectName("edBanco");
    edBanco->bind(&qryTabela, "CH_COD_CONTA_FIN");
    edBanco->Rotulo = "Banco";
    edBanco->SqlPesquisa = "Select M.COD_CONTAS_FIN, M.DESCRICAO AS Banco, M.NUM_AGENCIA AS Num_Agencia, "
                           "M.NUM_CONTA AS Num_Conta\rFROM TBL_CONTAS_FIN M\rWHERE M.DESCRICAO LIKE %1\r"
                           "ORDER BY M.DESCRICAO";
    edBanco->Colunas = "Banco;Num_Agencia;Num_conta";
    edBanco->CampoChave = "COD_CONTAS_FIN";
    edBanco->CampoLocalizar = "Banco";
    edBanco->TituloPesquisa = "Bancos Selecionados";
    edBanco->TabelaDescricao = "TBL_CONTAS_FIN";
    edBanco->CampoDescricao = "DESCRICAO";
    edBanco->CampoChaveDescricao = "COD_CONTAS_FIN";
    edBanco->ClasseEditor = "TFCadContaFin";
    // The balance follows the bank as soon as one is chosen, before the save, because abreSaldo
    // reads the account from the field and not from the stored row.
    connect(edBanco, &TLookupField::chaveAlterada, this, [this] { runGuarded([this] { abreSaldo(); }); });
    formBaixa->addRow("Banco", edBanco);
    auto* formValores = new QFormLayout;
    baixa->addLayout(formValores);
    edValorPago = new QLineEdit(pnBaixa);
    edValorPago->setObjectName("edValorPago");
    edValorPago->setAlignment(Qt::AlignRight);
    // a third decimal may be typed: the save compares after rounding to cents
    edValorPago->setValidator(new ui::AmountValidator(db::Money::kDecimals, edValorPago));
    edDiferenca = new QLineEdit(pnBaixa);
    edDiferenca->setObjectName("edDiferenca");
    edDiferenca->setReadOnly(true);
    edDiferenca->setFocusPolicy(Qt::NoFocus);
    edDiferenca->setAlignment(Qt::AlignRight);
    // Bound to no field. confereBaixa parses the text as the due date it passes on with a partial
    // payment, and mostraParcela empties it when another movement comes on screen.
    edDataVenc = new QLineEdit(pnBaixa);
    edDataVenc->setObjectName("edDataVenc");
    edDataVenc->setInputMask("99/99/9999;_");
    edSaldoAtual = new QLineEdit(pnBaixa);
    edSaldoAtual->setObjectName("edSaldoAtual");
    edSaldoAtual->setReadOnly(true);
    edSaldoAtual->setFocusPolicy(Qt::NoFocus);
    formValores->addRow("Valor Pago", edValorPago);
    formValores->addRow("Diferença", edDiferenca);
    auto* formSaldo = new QFormLayout;
    baixa->addLayout(formSaldo);
    formSaldo->addRow("Data Venc.", edDataVenc);
    formSaldo->addRow("Saldo Atual", edSaldoAtual);
    // custody is not entered here: present, hidden and disabled
    rgCustodia = new ui::DbRadioGroup("Custódia", {"Sim", "Não"}, {"S", "N"}, 2, pnBaixa);
    rgCustodia->setObjectName("CUSTODIA");
    rgCustodia->bind(&qryTabela, "CUSTODIA");
    auto* dtCustodia = new ui::DbDateEdit(pnBaixa);
    dtCustodia->setObjectName("DT_CUSTODIA");
    dtCustodia->bind(&qryTabela, "DT_CUSTODIA");
    edDtCustodia = dtCustodia;
    for (QWidget* w : {static_cast<QWidget*>(rgCustodia), edDtCustodia}) {
        w->setEnabled(false);
        w->hide();
    }
    // The two signals differ on purpose. textEdited comes from typing alone, so a setText by
    // mostraValorPago or restauraEdicao does not undo a settlement; textChanged comes from both,
    // so the difference keeps up with the box however it was filled. Using textChanged for both
    // would reset BAIXA whenever a settled movement is loaded.
    connect(edValorPago, &QLineEdit::textEdited, this,
            [this] { runGuarded([this] { valorPagoDigitado(); }); });
    connect(edValorPago, &QLineEdit::textChanged, this, [this] { mostraDiferenca(); });
    connect(rgBaixa, &ui::DbRadioGroup::changed, this, [this] { runGuarded([this] { baixaEscolhida(); }); });
    connect(rgCustodia, &ui::DbRadioGroup::changed, this,
            [this] { runGuarded([this] { custodiaEscolhida(); }); });
    // Leaving the date input has a rule of its own (saiDataBaixa), which eventFilter applies when
    // the focus goes out.
    edDtBaixa->installEventFilter(this);
    corpo->addWidget(pnBaixa);

    // documents made from the movement and the generation: their windows come later
    auto* faixa = new QHBoxLayout;
    corpo->addLayout(faixa);
    // The order matters: cliquesDocumentos pairs its handlers with these buttons by position, and
    // index 2 is addressed directly as the slip. The buttons start disabled and mostraParcela
    // enables them once a saved key is on screen.
    const QList<std::pair<QString, QString>> documentos = {{"Gerar Lembrete", "spGerarLembrete"},
                                                           {"Recibo", "spRecibo"},
                                                           {"Boleto", "spBoleto"},
                                                           {"Duplicata", "spDuplicata"},
                                                           {"Nt. Promissória", "spPromissoria"}};
    for (const auto& [texto, nome] : documentos) {
        QPushButton* b = botaoMovimento(Panel2, texto, nome);
        b->setEnabled(false);
        faixa->addWidget(b);
        botoesDocumentos << b;
    }
    botoesDocumentos[2]->hide();
    spExcluiParcelas = botaoMovimento(Panel2, "Excluir Parcelas", "spExcluiParcelas");
    spExcluiParcelas->setEnabled(false);
    faixa->addWidget(spExcluiParcelas);
    faixa->addStretch();

    auto* divisor = new QSplitter(Qt::Horizontal, Panel2);
    corpo->addWidget(divisor, 1);
    pcPrincipal = new QTabWidget(divisor);
    pcPrincipal->setObjectName("pcPrincipal");
    tsItens = new QWidget;
    tsItens->setObjectName("tsItens");
    auto* itens = new QVBoxLayout(tsItens);
    itens->addWidget(new QLabel("Itens da Movimentação", tsItens));
    auto* botoesItens = new QHBoxLayout;
    itens->addLayout(botoesItens);
    spIncluiItens = botaoMovimento(tsItens, "Incluir ", "spIncluiItens");
    spEditaItens = botaoMovimento(tsItens, "Editar", "spEditaItens");
    spExcluiItens = botaoMovimento(tsItens, "Excluir", "spExcluiItens");
    for (QPushButton* b : {spIncluiItens, spEditaItens, spExcluiItens})
        botoesItens->addWidget(b);
    botoesItens->addStretch();
    auto* grade = new QWidget(tsItens);
    auto* gradeLayout = new QGridLayout(grade);
    gradeLayout->setContentsMargins(0, 0, 0, 0);
    grdItens = new ui::DbGrid(grade);
    grdItens->setObjectName("grdItens");
    grdItens->setQuery(&qryItensMov);
    grdItens->setColumns(
        {{"COD_ITENS_MOV", "Código", 8}, {"DESCRICAO", "Conta", 30}, {"VALOR", "Valor", 12, {}, "#0.00"}});
    gradeLayout->addWidget(grdItens, 0, 0);
    // Shares the grid cell with grdItens and is added after it, so it lies on top. mostraTotal
    // shows it while the total is not above zero, which turns the empty grid into one large button
    // for the first item.
    pnInserirValor = botaoMovimento(grade, "Clique aqui para inserir um valor", "pnInserirValor");
    pnInserirValor->setFlat(true);
    pnInserirValor->setStyleSheet(
        "QPushButton { background: palette(window); color: navy; font-weight: bold; }");
    pnInserirValor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    gradeLayout->addWidget(pnInserirValor, 0, 0);
    itens->addWidget(grade, 1);
    pcPrincipal->addTab(tsItens, "Itens da Mov.");
    tsOrigem = new QWidget;
    tsOrigem->setObjectName("tsOrigem");
    auto* origem = new QVBoxLayout(tsOrigem);
    lbTituloOrigem = new QLabel(tsOrigem);
    lbTituloOrigem->setObjectName("lbTituloOrigem");
    origem->addWidget(lbTituloOrigem);
    grdOrigem = new ui::DbGrid(tsOrigem);
    grdOrigem->setObjectName("grdOrigem");
    origem->addWidget(grdOrigem, 1);
    pcPrincipal->addTab(tsOrigem, "Origem Lançamentos");
    tsGerar = new QWidget;
    tsGerar->setObjectName("tsGerar");
    auto* gerar = new QVBoxLayout(tsGerar);
    gerar->addWidget(new QLabel("Geração de Parcelas", tsGerar));
    auto* provisao = new QGroupBox(" Provisão ", tsGerar);
    auto* provisaoLayout = new QGridLayout(provisao);
    // The two radio buttons exclude each other because they share the group box as parent.
    // spVisualizar1Click looks at rbIntervalo alone, so the automatic mode is simply the case
    // where that one is not checked.
    rbAutomatico = new QRadioButton("Automático (30 dias)", provisao);
    rbAutomatico->setObjectName("rbAutomatico");
    rbAutomatico->setChecked(true);
    rbIntervalo = new QRadioButton("Intervalo de", provisao);
    rbIntervalo->setObjectName("rbIntervalo");
    edIntervalo = new QLineEdit("30", provisao);
    edIntervalo->setObjectName("edIntervalo");
    edIntervalo->setValidator(new ui::WholeNumberValidator(3650, edIntervalo));
    edIntervalo->setMaximumWidth(60);
    edQtdParc = new QLineEdit("1", provisao);
    edQtdParc->setObjectName("edQtdParc");
    edQtdParc->setValidator(new ui::WholeNumberValidator(999, edQtdParc));
    edQtdParc->setMaximumWidth(60);
    edValorProvisao = new QLineEdit(provisao);
    edValorProvisao->setObjectName("edValorProvisao");
    edValorProvisao->setReadOnly(true);
    edValorProvisao->setFocusPolicy(Qt::NoFocus);
    edValorProvisao->setAlignment(Qt::AlignRight);
    edValorProvisao->setMaximumWidth(100);
    spVisualizar1 = botaoMovimento(provisao, "Gerar", "spVisualizar1");
    provisaoLayout->addWidget(rbAutomatico, 0, 0, 1, 3);
    provisaoLayout->addWidget(rbIntervalo, 1, 0);
    provisaoLayout->addWidget(edIntervalo, 1, 1);
    provisaoLayout->addWidget(new QLabel("dias", provisao), 1, 2);
    provisaoLayout->addWidget(new QLabel("Qtd. Parc.", provisao), 2, 0);
    provisaoLayout->addWidget(edQtdParc, 2, 1);
    provisaoLayout->addWidget(new QLabel("Valor", provisao), 3, 0);
    provisaoLayout->addWidget(edValorProvisao, 3, 1, 1, 2);
    provisaoLayout->addWidget(spVisualizar1, 4, 0);
    gerar->addWidget(provisao);
    auto* parcelamento = new QGroupBox(" Parcelamento ", tsGerar);
    auto* parcelamentoLayout = new QHBoxLayout(parcelamento);
    parcelamentoLayout->addWidget(new QLabel("Cond. de Pag. do movimento", parcelamento));
    spVisualizar2 = botaoMovimento(parcelamento, "Gerar", "spVisualizar2");
    parcelamentoLayout->addWidget(spVisualizar2);
    parcelamentoLayout->addStretch();
    gerar->addWidget(parcelamento);
    gerar->addStretch();
    pcPrincipal->addTab(tsGerar, "Gerar Parcelas");
    tsCheques = new QWidget;
    tsCheques->setObjectName("tsCheques");
    pcPrincipal->addTab(tsCheques, "Cheques");
    // Both pages start hidden. mostraOrigem decides for each movement whether the origin page
    // appears, and montaCheques, at the end of this constructor, shows the cheques page again.
    for (QWidget* w : {tsOrigem, tsCheques})
        pcPrincipal->setTabVisible(pcPrincipal->indexOf(w), false);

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
        // Tested before the settled state, so the installment on screen stays blue even when its
        // BAIXA is 'S'.
        if (linha == modeloParcelas->currentRow()) return std::optional<Cores>(Cores{Qt::blue, Qt::white});
        if (modeloParcelas->value(linha, "BAIXA").toString() == "S")
            return std::optional<Cores>(Cores{QApplication::palette().color(QPalette::Midlight), Qt::black});
        return std::optional<Cores>(Cores{Qt::white, Qt::black});
    };
    // A selected row is painted with the palette's highlight, so the highlight takes the same blue
    // and white as the current row above.
    QPalette selecao = grdParcelas->palette();
    selecao.setColor(QPalette::Highlight, Qt::blue);
    selecao.setColor(QPalette::HighlightedText, Qt::white);
    grdParcelas->setPalette(selecao);
    grdParcelas->setColumns({{"PARCELA", "Parc.", 5},
                             {"DT_VENCIMENTO", "Venc.", 10},
                             {"VALOR_TOTAL", "Valor", 10, {}, "#0.00"},
                             {"BAIXA", "Baixado", 7}});
    parcelasLayout->addWidget(grdParcelas, 1, 0);
    // Shares the cell of the installment list, so that Abre_Parcela can lay it over the list for a
    // moment.
    pnCarregando = new QLabel(parcelas);
    pnCarregando->setObjectName("pnCarregando");
    pnCarregando->setAlignment(Qt::AlignCenter);
    pnCarregando->setStyleSheet("QLabel { background: palette(window); font-weight: bold; }");
    pnCarregando->hide();
    parcelasLayout->addWidget(pnCarregando, 1, 0);
    divisor->setStretchFactor(0, 3);
    divisor->setStretchFactor(1, 2);

    connect(spIncluiItens, &QPushButton::clicked, this,
            [this] { runGuarded([this] { spIncluiItensClick(); }); });
    connect(pnInserirValor, &QPushButton::clicked, this,
            [this] { runGuarded([this] { spIncluiItensClick(); }); });
    connect(spEditaItens, &QPushButton::clicked, this,
            [this] { runGuarded([this] { spEditaItensClick(); }); });
    connect(spExcluiItens, &QPushButton::clicked, this,
            [this] { runGuarded([this] { spExcluiItensClick(); }); });
    connect(grdItens, &ui::DbGrid::rowDoubleClicked, this,
            [this] { runGuarded([this] { spEditaItensClick(); }); });
    connect(grdItens, &ui::DbGrid::enterPressed, this,
            [this] { runGuarded([this] { spEditaItensClick(); }); });
    // A click puts the item straight into edit, unless the grid is empty, an edit is already open
    // or the row has no code yet. AfterEdit then records the old value and account. An edit left
    // open this way is dropped the next time abreItens runs.
    connect(grdItens, &ui::DbGrid::cellClicked, this, [this] {
        runGuarded([this] {
            if (qryItensMov.Active() && !qryItensMov.IsEmpty() && !movEditando(qryItensMov) &&
                !movVazio(qryItensMov.FieldByName("COD_ITENS_MOV").Value()))
                qryItensMov.Edit();
        });
    });
    grdItens->installEventFilter(this);
    // Serves both the double click and Enter. The code is read out as an integer first, because
    // Abre_Parcela leads to qryMovParc being closed and opened again.
    auto abreLinha = [this] {
        runGuarded([this] {
            if (qryMovParc.Active() && !qryMovParc.IsEmpty())
                Abre_Parcela(qryMovParc.FieldByName("COD_MOVIMENTO").AsInteger());
        });
    };
    connect(grdParcelas, &ui::DbGrid::rowDoubleClicked, this, abreLinha);
    connect(spVisualizar1, &QPushButton::clicked, this,
            [this] { runGuarded([this] { spVisualizar1Click(); }); });
    connect(spVisualizar2, &QPushButton::clicked, this,
            [this] { runGuarded([this] { spVisualizar2Click(); }); });
    connect(spExcluiParcelas, &QPushButton::clicked, this,
            [this] { runGuarded([this] { spApagarParcClick(); }); });
    connect(grdParcelas, &ui::DbGrid::enterPressed, this, abreLinha);

    // These hooks are where the item rules live, so a post from the dialog, from Grava_Item or
    // from the deletion meets the same ones: itemAntesGravar may refuse, and itemDepoisGravar
    // notes the change, commits and reloads.
    qryItensMov.BeforePost = [this](db::Query&) { itemAntesGravar(); };
    qryItensMov.AfterPost = [this](db::Query&) { itemDepoisGravar(); };
    qryItensMov.AfterEdit = [this](db::Query& q) {
        // Keeps the value and account as they stood before the change. itemAntesGravar compares
        // the account to decide on the duplicate check, and itemDepoisGravar compares the value to
        // decide on a note.
        itemAlterando_ = true;
        itemValor_ = q.FieldByName("VALOR").AsMoney();
        itemConta_ = q.FieldByName("CH_COD_CONTA").Value();
    };
    qryItensMov.AfterCancel = [this](db::Query&) { itemAlterando_ = false; };

    // One reopening can raise both signals below. mostraParcela compares the key with the one
    // already shown, so the second call just redraws the total.
    auto segue = [this] { runGuarded([this] { mostraParcela(); }); };
    connect(&qryTabela, &db::Query::rowsReset, this, segue);
    connect(&qryTabela, &db::Query::currentChanged, this, segue);
    // A field edit keeps the key, so nothing is loaded again; the redraw is enough for the type's
    // colour and for the state of the settlement date.
    connect(&qryTabela, &db::Query::fieldChanged, this, [this] { runGuarded([this] { mostraTotal(); }); });
    // Same order as the list of buttons above. value(i) yields a null pointer past the end, so a
    // button without a handler stays unconnected.
    const QList<void (TFCadMovimento::*)()> cliquesDocumentos = {
        &TFCadMovimento::SPGERARClick, &TFCadMovimento::sbGeraReciboClick, &TFCadMovimento::sbGeraBoletoClick,
        &TFCadMovimento::Sp_b_duplicataClick, &TFCadMovimento::Sp_b_ntpromissoriaClick};
    for (int i = 0; i < botoesDocumentos.size(); ++i)
        if (auto clique = cliquesDocumentos.value(i))
            connect(botoesDocumentos[i], &QPushButton::clicked, this,
                    [this, clique] { runGuarded([this, clique] { (this->*clique)(); }); });
    // Repeats the test of mostraParcela for the slip's button. Before the first load
    // parcelaMostrada_ holds no value, and its toInt is then 0, which keeps the button disabled.
    FormRegistry::watch(this, [this] {
        botoesDocumentos[2]->setEnabled(parcelaMostrada_.toInt() != 0 &&
                                        FormRegistry::has(mov_documentos::kClasseBoleto));
    });
    // Needs pcPrincipal and tsCheques, so it comes after the tabs are built.
    montaCheques();
    resize(1100, 680);
}

// Answers 0 when no row is loaded. Callers take 0 as "nothing saved to work on" and return without
// acting.
int TFCadMovimento::codigo() {
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return 0;
    return keyField().AsInteger();
}

// Reads the origin stored in the row, which may differ from the member Origem: that one tells how
// the form was opened.
int TFCadMovimento::origemGravada() {
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return 0;
    return field("ORIGEM").AsInteger();
}

// ---- opening ----

void TFCadMovimento::FormShow() {
    // The two calendar origins are a way of opening the form and not an origin to store. The value
    // moves to a local and Origem becomes 0, so the movement is saved with origin 0 and prefill is
    // skipped; just the due date and the type are taken from the calendar further down.
    int calendario = 0;
    if (Origem == movimento::kCalendarioDespesa || Origem == movimento::kCalendarioReceita) {
        calendario = Origem;
        Origem = 0;
    }
    pcPrincipal->setCurrentWidget(tsItens);
    // While this is set, mostraParcela and the redraw on a state change do nothing, so the fields
    // can be filled below without loading the dependent queries at each step. The single load
    // follows once it is cleared.
    abrindo_ = true;
    TFCadModelo::FormShow();
    if (Inclusao && movEditando(qryTabela)) {
        field("ORIGEM").setValue(Origem);
        field("CH_ORIGEM").setValue(Ch_Origem);
        field("ORIGEM_SEC").setValue(Origem_Sec);
        field("CH_ORIGEM_SEC").setValue(Ch_Origem_Sec);
        // Account and state are set together because confereBaixa refuses a settled movement that
        // has no bank.
        if (Origem == movimento::kFormaPagBordero) {
            field("CH_COD_CONTA_FIN").setValue(Cod_Conta_Fin);
            field("BAIXA").setValue(QString("S"));
        }
        if (calendario != 0) {
            field("DT_VENCIMENTO")
                .setValue(Data_Calendario.isValid() ? QVariant(Data_Calendario) : QVariant());
            field("TIPO_DC").setValue(QString(calendario == movimento::kCalendarioDespesa ? "D" : "C"));
        }
    }
    abrindo_ = false;
    // With the shown key forgotten, the next line loads everything anew, even if the form is shown
    // again on the same movement.
    parcelaMostrada_ = QVariant();
    mostraParcela();
    if (Inclusao && Origem != 0) prefill();
    // Closing waits for the event loop, so that FormShow can return before the window goes away.
    if (Origem_Sec == movimento::kSecBordero) QTimer::singleShot(0, this, [this] { close(); });
}

// Gives a new row its starting values. FormShow and prefill run later and may replace them, and
// restauraEdicao writes the user's own values over them after its Append.
void TFCadMovimento::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    const QDate hoje = os::Clock::today();
    field("DT_CADASTRO").setValue(hoje);
    field("CH_COD_USUARIO").setValue(Cod_Usuario);
    field("BAIXA").setValue(QString("N"));
    field("CUSTODIA").setValue(QString("N"));
    field("DT_FATURAMENTO").setValue(hoje);
    if (isVisible()) pcPrincipal->setCurrentWidget(tsItens);
}

// Fills a new header from the members the caller set before showing the form, saves it and
// launches its first item. Missing dates differ by field: without Dt_Faturamento the billing date
// becomes null, while the due date becomes today.
void TFCadMovimento::prefill() {
    auto data = [](const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); };
    field("TIPO_DC").setValue(Tipo_DC);
    field("NUM_DOC").setValue(Num_Doc);
    field("DT_FATURAMENTO").setValue(data(Dt_Faturamento));
    field("DT_VENCIMENTO").setValue(Dt_Faturamento.isValid() ? Dt_Faturamento : os::Clock::today());
    // A settlement date makes the movement settled against the bank configured in BANCO_PD. If
    // that entry is missing or is not a number, toInt gives 0, confereBaixa finds no bank, and the
    // save below is refused.
    if (Dt_Baixa.isValid()) {
        field("DT_BAIXA").setValue(Dt_Baixa);
        field("BAIXA").setValue(QString("S"));
        field("CH_COD_CONTA_FIN").setValue(Modulo->Le_Config("BANCO_PD", "0").trimmed().toInt());
    }
    field("HISTORICO").setValue(Historico);
    field("CH_COD_CONTATO").setValue(Cod_Contato);
    // The invoice type given by the caller wins; 0 means none was given, and then the configured
    // one is used.
    field("CH_COD_TIPO_FATURA")
        .setValue(Cod_Tipo_Fatura != 0 ? Cod_Tipo_Fatura
                                       : Modulo->Le_Config("TIPO_FAT_PD", "0").trimmed().toInt());
    if (Cod_CondPag != 0) field("CH_COD_CONDPAG").setValue(Cod_CondPag);
    // a refused header waits on screen for the user; no item is made for it
    if (!runGuarded([this] { qryTabela.Post(); })) return;
    lancaItemPadrao();
}

// Gives the new movement one item with the value from Valor and the account configured for its
// origin. When the origin has no configuration entry, or the entry is not a number, conta is 0 and
// the user chooses the account in the dialog.
void TFCadMovimento::lancaItemPadrao() {
    const QString item = movimento::Item_Conta_Padrao(Origem);
    const int conta = item.isEmpty() ? 0 : Modulo->Le_Config(item, "0").trimmed().toInt();
    abreItens();
    qryItensMov.Append();
    qryItensMov.FieldByName("VALOR").setAsMoney(Valor);
    if (conta == 0) {
        // The appended row is still pending here, and editaItem opens the dialog on it with the
        // value already filled in.
        Mensagem(Msg_Sem_Conta_Padrao, MessageKind::Alerta);
        editaItem();
        return;
    }
    qryItensMov.FieldByName("CH_COD_CONTA").setValue(conta);
    // an item the rules refuse goes to the items dialog to be mended
    if (!Grava_Item()) {
        editaItem();
        return;
    }
    // Comes after the item is posted because the database builds the movement's total from its
    // items; generated earlier, the installments would have no total to work from. The paths that
    // end in the dialog return before this and generate none.
    if (Cod_CondPag != 0) runGuarded([this] { spVisualizar2Click(); });
}

// ---- the installment on screen ----

void TFCadMovimento::mostraParcela() {
    // Brings the window in line with the current key. With the same key and the items already open
    // it just redraws the total; otherwise it reopens items, installments, balance, origin and
    // cheques. Code that needs a full reload of the same movement clears parcelaMostrada_ first.
    if (abrindo_) return;
    const QVariant cod = codigo();
    if (cod == parcelaMostrada_ && qryItensMov.Active()) {
        mostraTotal();
        return;
    }
    parcelaMostrada_ = cod;
    // The date typed for a partial payment belongs to the movement just left and must not be
    // carried into the next one.
    edDataVenc->clear();
    abreItens();
    abreParcelas();
    abreSaldo();
    const bool salvo = cod.toInt() != 0;
    // The type can be chosen until the first save; after that the key is no longer 0 and the group
    // is locked.
    rgTipo->setEnabled(!salvo);
    for (QPushButton* b : botoesDocumentos)
        b->setEnabled(salvo);
    // the slip's button (hidden) also waits for the slip editor
    botoesDocumentos[2]->setEnabled(salvo && FormRegistry::has(mov_documentos::kClasseBoleto));
    mostraOrigem();
    abreCheques();
    // Called outright and not left to mostraTotal, which refreshes the paid value when the total
    // differs. Two installments of 100,00 have equal totals, so an amount typed for the first
    // would otherwise remain on the second.
    mostraValorPago();
    mostraTotal();
}

void TFCadMovimento::mostraTotal() {
    // Without a row the field calls are skipped, and the total shows as zero with no colour.
    const bool temRegistro = qryTabela.Active() && !qryTabela.IsEmpty();
    const db::Money total = temRegistro ? field("VALOR_TOTAL").AsMoney() : db::Money();
    edTotal->setText(Formato_Ponto00(total));
    const QString tipo = temRegistro ? field("TIPO_DC").AsString() : QString();
    edTotal->setStyleSheet(tipo == "D" || tipo == "I" ? "QLineEdit { color: red; }" : QString());
    // Until an item gives the movement a value there is nothing to settle: the panel is disabled
    // and the insert button covers the items grid.
    const bool positivo = total > db::Money();
    pnBaixa->setEnabled(positivo);
    pnInserirValor->setVisible(!positivo);
    edValorProvisao->setText(Formato_Ponto00(total));
    // "Valor Pago" follows every change of the total, and keeps what was typed otherwise
    if (total != totalMostrado_) mostraValorPago();
    mostraDiferenca();
    // The date can be typed while BAIXA is 'S'. In the other state it is closed, which matches
    // baixaEscolhida clearing it.
    edDtBaixa->setEnabled(temRegistro && field("BAIXA").AsString() == "S");
}

// ---- settlement panel ----

db::Money TFCadMovimento::valorPago() const {
    // Empty or unreadable text counts as zero, and a zero paid value is refused when the user
    // tries to settle.
    return Valor_Digitado(edValorPago->text()).value_or(db::Money());
}

// Sets the paid value back to the full total and remembers that total in totalMostrado_, which is
// the yardstick for the difference and for noticing a new total in mostraTotal.
void TFCadMovimento::mostraValorPago() {
    const bool temRegistro = qryTabela.Active() && !qryTabela.IsEmpty();
    totalMostrado_ = temRegistro ? field("VALOR_TOTAL").AsMoney() : db::Money();
    edValorPago->setText(valorPainel(totalMostrado_));
    // Called explicitly because setText sends no signal when the text stays the same.
    mostraDiferenca();
}

void TFCadMovimento::mostraDiferenca() {
    // Total minus paid, each rounded to cents first so that a third decimal leaves no stray
    // fraction. A total of 100,00 with 30,00 paid shows 70,00; with 120,00 paid it shows -20,00.
    edDiferenca->setText(valorPainel(RoundN(totalMostrado_, 2) - RoundN(valorPago(), 2)));
}

void TFCadMovimento::valorPagoDigitado() {
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return;
    // a changed value must be settled again
    const bool baixado = field("BAIXA").AsString() == "S";
    const bool custodia = field("CUSTODIA").AsString() == "S";
    // Opens an edit when there is something to change: a settlement or custody to undo, or an
    // amount that differs from the total. Typing the same total into an open movement leaves it in
    // browse. The two flags are read beforehand, and the field writes below rely on the edit being
    // open.
    if (!movEditando(qryTabela) && (baixado || custodia || valorPago() != totalMostrado_)) startEditing();
    if (baixado) {
        field("BAIXA").setValue(QString("N"));
        field("DT_BAIXA").setValue(QVariant());
    }
    if (custodia) {
        field("CUSTODIA").setValue(QString("N"));
        field("DT_CUSTODIA").setValue(QVariant());
    }
}

void TFCadMovimento::baixaEscolhida() {
    // Anything other than 'S' means not settled, so the date goes too; a date left behind would
    // make saiDataBaixa settle the movement again.
    if (field("BAIXA").AsString() != "S") {
        field("DT_BAIXA").setValue(QVariant());
        edDtBaixa->setEnabled(false);
        return;
    }
    // The test is on cents: 0,004 rounds to 0,00 and is refused like an empty box. The choice
    // falls back to 'N' so that the row does not stay settled with nothing paid.
    if (RoundN(valorPago(), 2) == db::Money()) {
        field("BAIXA").setValue(QString("N"));
        field("DT_BAIXA").setValue(QVariant());
        Mensagem(Msg_Valor_Pago_Zero, MessageKind::Alerta);
        edValorPago->setFocus();
        return;
    }
    // Today is just the default. When saiDataBaixa calls this method the user has already typed a
    // date, and that one is kept.
    if (field("DT_BAIXA").IsNull()) field("DT_BAIXA").setValue(os::Clock::today());
    edDtBaixa->setEnabled(true);
    edBanco->edLookup->setFocus();
}

// Keeps custody and its date together in the same way: 'N' clears the date, a paid value of zero
// turns 'S' back into 'N', and an empty date becomes today.
void TFCadMovimento::custodiaEscolhida() {
    if (field("CUSTODIA").AsString() != "S") {
        field("DT_CUSTODIA").setValue(QVariant());
        return;
    }
    if (RoundN(valorPago(), 2) == db::Money()) {
        field("CUSTODIA").setValue(QString("N"));
        Mensagem(Msg_Valor_Pago_Zero, MessageKind::Alerta);
        return;
    }
    if (field("DT_CUSTODIA").IsNull()) field("DT_CUSTODIA").setValue(os::Clock::today());
}

// Brings BAIXA in line with the date when the user leaves the input. A date with 'N' settles the
// movement, an empty date with 'S' reopens it, and if both agree nothing happens. baixaEscolhida
// then applies its own rules, so a date typed with a paid value of zero is cleared again.
void TFCadMovimento::saiDataBaixa() {
    if (!movEditando(qryTabela)) return;
    const bool temData = static_cast<ui::DbDateEdit*>(edDtBaixa)->date().isValid();
    const bool baixado = field("BAIXA").AsString() == "S";
    if (temData == baixado) return;
    field("BAIXA").setValue(QString(temData ? "S" : "N"));
    baixaEscolhida();
}

void TFCadMovimento::confereBaixa(bool saiuDataBaixa) {
    // a save by Ctrl+S or "Salvar" from the settlement date applies the rule of leaving it
    if (saiuDataBaixa) saiDataBaixa();
    // Drops a plan left by an earlier save that was refused after this point, so that it cannot be
    // carried out with the current one.
    pagamento_.reset();
    // A missing bank and code 0 are treated alike. Settlement and custody both need an account.
    const bool semBanco = field("CH_COD_CONTA_FIN").AsInteger() == 0;
    if (semBanco && (field("BAIXA").AsString() == "S" || field("CUSTODIA").AsString() == "S")) {
        Mensagem(Msg_Sem_Banco, MessageKind::Alerta);
        edBanco->edLookup->setFocus();
        db::Abort();
    }
    baixa_parcial::Pagamento p;
    // qryTabelaBeforePost has already given a new movement its key, so this is not 0 even on the
    // first save.
    p.codMovimento = codigo();
    p.valorPago = valorPago();
    p.total = field("VALOR_TOTAL").AsMoney();
    p.usuario = Cod_Usuario;
    // When Divide finds nothing to split, pagamento_ stays empty and qryTabelaAfterPost skips the
    // partial settlement.
    if (!baixa_parcial::Divide(p.valorPago, p.total)) return;
    {
        db::Query conta(&Modulo->Conect, &ibtTabela);
        conta.setSQL(kItensVivosMov);
        conta.ParamByName("CODQTD").setAsInteger(p.codMovimento);
        conta.Open();
        p.itens = conta.Fields(0).AsInteger();
    }
    // A blank or unreadable date ends up as a null QDate. It is passed on like that, and Confere
    // decides whether the payment can go ahead.
    p.vencimento = ui::DbDateEdit::dateFromText(edDataVenc->text()).value_or(QVariant()).toDate();
    if (const auto recusa = baixa_parcial::Confere(p)) {
        Mensagem(recusa->mensagem, MessageKind::Alerta);
        // The refusal names the box to mend. The abort then stops the save before the header is
        // written.
        if (recusa->foco == baixa_parcial::Foco::DataVencimento)
            edDataVenc->setFocus();
        else
            edValorPago->setFocus();
        db::Abort();
    }
    // Stored at the very end, after the checks have passed; qryTabelaAfterPost takes it from here.
    pagamento_ = p;
}

// Undoes a header that was posted but whose follow-up failed, and gives the user the edit back as
// it was. The rollback takes the write out of the transaction, the row is read again in its stored
// state, and the saved values are laid over it.
void TFCadMovimento::restauraEdicao() {
    if (ibtTabela.InTransaction()) ibtTabela.RollbackRetaining();
    const std::optional<Edicao> edicao = std::exchange(edicao_, std::nullopt);
    if (!edicao) return;
    if (edicao->inserindo) forgetInsertion();
    // The earlier value is kept and put back, because this may run while the form is still opening
    // and the flag is already set.
    const bool antes = abrindo_;
    abrindo_ = true;
    qryTabela.Close();
    // Index 1 is COD_MOVIMENTO, the second column of kSelectMovimento.
    qryTabela.ParamByName(keyParameter).setValue(edicao->valores.at(1));
    qryTabela.Open();
    // No row after the rollback means the movement was new, so it is appended again; otherwise the
    // stored row is opened for edit.
    if (qryTabela.IsEmpty())
        qryTabela.Append();
    else
        qryTabela.Edit();
    // The key is among the values written back, so when a new movement is saved again it keeps its
    // code and no second one is drawn from the generator. VALOR_TOTAL and LOGIN are read-only and
    // are skipped.
    for (int i = 0; i < qryTabela.FieldCount() && i < int(edicao->valores.size()); ++i) {
        db::Field& f = qryTabela.Fields(i);
        if (!f.ReadOnly) f.setValue(edicao->valores[size_t(i)]);
    }
    abrindo_ = antes;
    parcelaMostrada_ = QVariant();
    mostraParcela();
    // Has to follow mostraParcela, which resets the paid value to the total and empties the due
    // date.
    edValorPago->setText(edicao->valorPago);
    edDataVenc->setText(edicao->dataVenc);
}

void TFCadMovimento::mostraOrigem() {
    const int origem = origemGravada();
    const movimento::PaginaOrigem pagina = movimento::Pagina_Origem(origem);
    // Origin 0 and origins without a select have nothing to show, so the tab is hidden and the
    // query stays closed. codigoDocumentoOrigem then finds no document.
    const bool visivel = origem != 0 && !pagina.sql.isEmpty();
    pcPrincipal->setTabVisible(pcPrincipal->indexOf(tsOrigem), visivel);
    qryOrigem.Close();
    if (!visivel) return;
    lbTituloOrigem->setText(pagina.titulo);
    qryOrigem.setSQL(pagina.sql);
    // The page's select gets two keys: cod_mov is the group's key and not that of the installment
    // on screen, and cod is the key of the originating document.
    qryOrigem.ParamByName("cod_mov").setAsInteger(field("CH_MOV_PARC1").AsInteger());
    qryOrigem.ParamByName("cod").setAsInteger(field("CH_ORIGEM").AsInteger());
    qryOrigem.Open();
    QList<ui::GridColumn> colunas;
    for (const movimento::ColunaOrigem& c : pagina.colunas)
        colunas << ui::GridColumn{c.campo, c.titulo, 0, {}, c.campo == "VALOR" ? "#0.00" : QString()};
    // Set again at each load because the columns depend on the origin. VALOR is the one column
    // that gets a number format.
    grdOrigem->setQuery(&qryOrigem);
    grdOrigem->setColumns(colunas);
}

// Shows the balance of the account in the header. With no row found the box is left blank instead
// of showing zero, so "no bank" and "empty account" look different; a negative balance is red.
void TFCadMovimento::abreSaldo() {
    qry_saldoatual.Close();
    const int conta = qryTabela.Active() && !qryTabela.IsEmpty() ? field("CH_COD_CONTA_FIN").AsInteger() : 0;
    qry_saldoatual.ParamByName("saldo").setAsInteger(conta);
    qry_saldoatual.Open();
    const db::Money saldo = qry_saldoatual.IsEmpty() ? db::Money() : qry_saldoatual.Fields(0).AsMoney();
    edSaldoAtual->setText(qry_saldoatual.IsEmpty() ? QString() : Formato_Ponto00(saldo));
    edSaldoAtual->setStyleSheet(saldo < db::Money() ? "QLineEdit { color: red; }" : QString());
}

void TFCadMovimento::abreParcelas() {
    qryMovParc.Close();
    const int grupo = qryTabela.Active() && !qryTabela.IsEmpty() ? field("CH_MOV_PARC1").AsInteger() : 0;
    qryMovParc.ParamByName("cod").setAsInteger(grupo);
    qryMovParc.Open();
    const int parcela = qryTabela.Active() && !qryTabela.IsEmpty() ? field("PARCELA").AsInteger() : 0;
    // Puts the list on the installment being edited, which is what makes its row blue.
    if (!qryMovParc.IsEmpty()) qryMovParc.Locate("PARCELA", parcela);
    // Generating and deleting installments starts from the first of the group, so on installment 2
    // or 3 the three buttons are disabled.
    const bool primeira = podeGerar();
    for (QPushButton* b : {spExcluiParcelas, spVisualizar1, spVisualizar2})
        b->setEnabled(primeira);
}

// ---- installments of the group ----

bool TFCadMovimento::podeGerar() {
    // installment 1, or a new movement, which its save makes installment 1
    return qryTabela.Active() && !qryTabela.IsEmpty() && field("PARCELA").AsInteger() <= 1;
}

// Reloads after the group has changed in the database. The header is read again in browse alone,
// so a pending edit is not lost, and the shown key is cleared because mostraParcela would
// otherwise see the same movement and skip the reload.
void TFCadMovimento::reabreGrupo() {
    if (qryTabela.State() == db::DataSetState::Browse) qryTabela.Refresh();
    parcelaMostrada_ = QVariant();
    mostraParcela();
}

void TFCadMovimento::mostraResultadoParcelas(const ResultadoParcelas& r) {
    // Success reloads the group without a message; otherwise the text and its kind come from the
    // result, and the focus goes to the payment condition if that is what is missing.
    if (r.feito) {
        reabreGrupo();
        return;
    }
    Mensagem(r.mensagem, r.tipo);
    if (r.foco == ResultadoParcelas::Foco::Condicao) edCondPag->edLookup->setFocus();
}

void TFCadMovimento::spVisualizar2Click() {
    if (!podeGerar()) return;
    // The steps are in order: the post stores the condition and gives a new movement its key, and
    // the commit makes both visible outside this transaction, since ParcelasMovimento is given the
    // connection and not ibtTabela. A refused post leaves here and generates nothing.
    salvaCabecalho();
    Registro_Alterado = 1;
    commitRetaining();
    const int condicao = field("CH_COD_CONDPAG").AsInteger();
    mostraResultadoParcelas(ParcelasMovimento(Modulo->Conect).gerarPorCondicao(codigo(), condicao));
}

void TFCadMovimento::spVisualizar1Click() {
    if (!podeGerar()) return;
    Provisao provisao;
    provisao.automatico = !rbIntervalo->isChecked();
    bool ok = false;
    // An empty box does not convert, so the result is checked in spite of the validator. Both
    // numbers are checked before the header is saved, so a bad entry writes nothing.
    provisao.quantidade = edQtdParc->text().trimmed().toInt(&ok);
    if (!ok) {
        Mensagem("Informe a quantidade de parcelas.", MessageKind::Alerta);
        edQtdParc->setFocus();
        return;
    }
    if (!provisao.automatico) {
        // Read in interval mode alone; in automatic mode a blank interval does not matter.
        provisao.intervaloDias = edIntervalo->text().trimmed().toInt(&ok);
        if (!ok) {
            Mensagem("Informe o intervalo de dias.", MessageKind::Alerta);
            edIntervalo->setFocus();
            return;
        }
    }
    salvaCabecalho();
    Registro_Alterado = 1;
    commitRetaining();
    mostraResultadoParcelas(ParcelasMovimento(Modulo->Conect).provisionar(codigo(), provisao));
}

void TFCadMovimento::spApagarParcClick() {
    if (!podeGerar() || codigo() == 0) return;
    if (Confirma(Msg_Apagar_Parcelas) != Answer::Sim) return;
    Registro_Alterado = 1;
    // Pending writes are committed first because excluirParcelas works from the connection and not
    // from this form's transaction. The header is not posted here.
    commitRetaining();
    ParcelasMovimento(Modulo->Conect).excluirParcelas(codigo());
    reabreGrupo();
}

void TFCadMovimento::abreItens(const QVariant& posicionar) {
    // Reopening discards an item still in edit, so whoever wants to keep it has to post it before
    // calling this.
    if (movEditando(qryItensMov)) qryItensMov.Cancel();
    qryItensMov.Close();
    qryItensMov.ParamByName("cod").setAsInteger(codigo());
    qryItensMov.Open();
    // Returns to the given item after the reopening; without an argument the query stays where it
    // opens.
    if (posicionar.isValid() && !qryItensMov.IsEmpty()) qryItensMov.Locate("COD_ITENS_MOV", posicionar);
}

void TFCadMovimento::RefreshMov() {
    qryRefreshMov.Close();
    qryRefreshMov.ParamByName("cod").setAsInteger(codigo());
    qryRefreshMov.Open();
    qryRefreshMov.Close();
    // the header shows the stored total; a header being edited keeps its edit and gets it at its save
    if (qryTabela.Active() && !qryTabela.IsEmpty() && qryTabela.State() == db::DataSetState::Browse)
        qryTabela.Refresh();
    mostraTotal();
}

void TFCadMovimento::dsTabelaStateChange() {
    TFCadModelo::dsTabelaStateChange();
    // FormShow and restauraEdicao pass through several states while the flag is set. The base
    // class still follows them, and the redraw is left to their final mostraParcela.
    if (abrindo_) return;
    runGuarded([this] {
        // after a post or a cancel "Valor Pago" shows the total again
        if (qryTabela.State() == db::DataSetState::Browse) mostraValorPago();
        mostraTotal();
    });
}

void TFCadMovimento::acCancelarExecute() {
    TFCadModelo::acCancelarExecute();
    // Cancelling does not alter the total, so mostraTotal alone would keep the typed amount.
    mostraValorPago();
}

bool TFCadMovimento::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edDtBaixa && event->type() == QEvent::FocusOut) {
        // the input writes the typed date first, then the rule reads it
        static_cast<QObject*>(edDtBaixa)->event(event);
        runGuarded([this] { saiDataBaixa(); });
        // The input already received this event above; passing it on would deliver it twice.
        return true;
    }
    if (watched == grdItens && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        // Insert and Delete do the work of the buttons and are swallowed, so the grid does not act
        // on them as well.
        if (tecla == Qt::Key_Insert || tecla == Qt::Key_Delete) {
            runGuarded(
                [this, tecla] { tecla == Qt::Key_Insert ? spIncluiItensClick() : spExcluiItensClick(); });
            return true;
        }
    }
    return TFCadModelo::eventFilter(watched, event);
}

// ---- saving ----

void TFCadMovimento::qryTabelaBeforePost() {
    // Remembered before the focus moves, since hasFocus is false afterwards. Moving the focus
    // makes the date input write its text into the field, and confereBaixa later uses the flag to
    // apply the rule of leaving that input.
    const bool naDataBaixa = edDtBaixa->hasFocus();
    if (naDataBaixa) edNumDoc->setFocus();
    TFCadModelo::qryTabelaBeforePost();
    db::Field& chave = keyField();
    // A new movement becomes the head of its own group: with code 500, CH_MOV_PARC1 is also 500
    // and PARCELA is 1. An edit given back by restauraEdicao already has these values and passes
    // by.
    if (movVazio(chave.Value())) {
        const int cod = Modulo->Gera_codigo("GEN_COD_MOVIMENTO");
        chave.setValue(cod);
        field("CH_MOV_PARC1").setValue(cod);
        field("PARCELA").setValue(1);
    }
    // Follows the numbering because the payment plan needs the movement's key. A refusal here
    // aborts before the snapshot below is taken.
    confereBaixa(naDataBaixa);
    // a re-read finds the row just saved
    qryTabela.ParamByName(keyParameter).setValue(chave.Value());
    // Taken after the numbering and the checks, so what restauraEdicao puts back includes the
    // generated key. The two unbound boxes are saved separately because no field holds them.
    Edicao edicao;
    edicao.inserindo = qryTabela.State() == db::DataSetState::Insert;
    for (int i = 0; i < qryTabela.FieldCount(); ++i)
        edicao.valores.push_back(qryTabela.Fields(i).Value());
    edicao.valorPago = edValorPago->text();
    edicao.dataVenc = edDataVenc->text();
    edicao_ = std::move(edicao);
}

void TFCadMovimento::qryTabelaAfterPost() {
    // The partial settlement, the document's link and its paid state are committed with the header, or
    // none of them.
    const std::optional<baixa_parcial::Pagamento> pagamento = std::exchange(pagamento_, std::nullopt);
    baixa_parcial::Resultado resultado;
    try {
        // Runs inside the form's transaction after the header has been written. A refusal skips
        // the document's state, and an exception restores the edit before it travels on, so the
        // header does not stay behind alone.
        if (pagamento) resultado = baixa_parcial::Executa(ibtTabela, *pagamento);
        if (!resultado.recusa) Grava_Situacao_Documento(ibtTabela, codigo(), Ch_Origem);
    } catch (...) {
        restauraEdicao();
        throw;
    }
    if (resultado.recusa) {
        // The rollback and the restored edit come first, so the user reads the message with the
        // typed values back on screen. The abort keeps the rest of the save from running.
        restauraEdicao();
        Mensagem(resultado.recusa->mensagem, MessageKind::Alerta);
        edValorPago->setFocus();
        db::Abort();
    }
    // From here on the save stands, so there is no edit left to give back.
    edicao_.reset();
    TFCadModelo::qryTabelaAfterPost();
    if (resultado.novaParcela != 0) {
        // the database keeps the reduced total
        qryTabela.Refresh();
        Registro_Alterado = 1;
    }
    abreSaldo();
    // The key has not changed, but the group may have gained an installment, so the full load is
    // forced.
    parcelaMostrada_ = QVariant();
    mostraParcela();
    if (resultado.novaParcela != 0) Mensagem(resultado.mensagem, MessageKind::Informacao);
}

// Does nothing outside an edit. A refused post leaves by an exception, so the lines after a call
// to this can count on a stored header.
void TFCadMovimento::salvaCabecalho() {
    if (movEditando(qryTabela)) qryTabela.Post();
}

// Answers whether the caller may leave the current movement. An edit without changes is cancelled
// without asking; false is returned when the user chooses "Cancelar", which is also what Escape
// gives.
bool TFCadMovimento::salvaAlteracoes() {
    if (!movEditando(qryTabela)) return true;
    if (!qryTabela.Modified()) {
        qryTabela.Cancel();
        return true;
    }
    ui::Prompt p;
    p.title = "Salvar Registro";
    p.text = "Deseja Salvar as alterações?";
    p.icon = ui::PromptIcon::Question;
    p.buttons = {"Sim", "Não", "Cancelar"};
    p.defaultButton = 0;
    p.escapeButton = 2;
    switch (ui::Prompter::current().ask(p).button) {
    case 0:
        qryTabela.Post(); // a refused save keeps the edit on screen
        return true;
    case 1:
        qryTabela.Cancel();
        return true;
    default:
        return false;
    }
}

// ---- installments and navigation ----

void TFCadMovimento::Abre_Parcela(int codMovimento) {
    // Moves the form to another installment by reopening the main query with its key; the signals
    // of qryTabela then load the rest through mostraParcela. Pending changes are settled with the
    // user first, and "Cancelar" leaves the form where it is.
    if (!salvaAlteracoes()) return;
    qryTabela.Close();
    qryTabela.ParamByName(keyParameter).setAsInteger(codMovimento);
    qryTabela.Open();
    if (qryTabela.IsEmpty()) return;
    pnCarregando->setText("CARREGANDO\n\nParcela: " + field("PARCELA").AsString());
    pnCarregando->show();
    pnCarregando->raise();
    // The new installment is loaded by now, and the label stays for one second. Giving the label
    // as context stops the timer from firing if the window is destroyed first.
    QTimer::singleShot(1000, pnCarregando, &QWidget::hide);
}

// This and the three moves below ask about pending changes before leaving the record, and stay on
// it if the user cancels.
void TFCadMovimento::acPrimeiroExecute() {
    if (salvaAlteracoes()) TFCadModelo::acPrimeiroExecute();
}
void TFCadMovimento::acAnteriorExecute() {
    if (salvaAlteracoes()) TFCadModelo::acAnteriorExecute();
}
void TFCadMovimento::acProximoExecute() {
    if (salvaAlteracoes()) TFCadModelo::acProximoExecute();
}
void TFCadMovimento::acUltimoExecute() {
    if (salvaAlteracoes()) TFCadModelo::acUltimoExecute();
}

void TFCadMovimento::FormClose() {
    // a document gets its group's key: the first live installment
    runGuarded([this] {
        // Applies to forms opened from a document. With an edit still pending nothing is moved, so
        // Abre_Parcela below has no question to ask. If installment 1 has been deleted and 2 and 3
        // remain, the form ends on 2.
        if (Origem == 0 || !qryMovParc.Active() || qryMovParc.IsEmpty() || movEditando(qryTabela)) return;
        qryMovParc.First();
        const int primeira = qryMovParc.FieldByName("COD_MOVIMENTO").AsInteger();
        if (primeira != codigo()) Abre_Parcela(primeira);
    });
    TFCadModelo::FormClose();
}

// ---- deleting ----

void TFCadMovimento::acExcluirExecute() {
    if (Tipo_Grupo == "F") {
        Mensagem("Usuário sem acesso a essa opção!", MessageKind::Alerta);
        db::Abort();
    }
    if (codigo() == 0) {
        Mensagem("Não há registros a serem excluídos!", MessageKind::Alerta);
        db::Abort();
    }
    if (!acExcluir->isEnabled()) return;
    // The stored origin decides: some movements cannot be deleted from here, and the text returned
    // says why. An empty text means the deletion may go on.
    const QString recusa = movimento::Recusa_Exclusao(origemGravada());
    if (!recusa.isEmpty()) {
        Mensagem(recusa, MessageKind::Alerta);
        edNumDoc->setFocus();
        return;
    }
    // Kept in a local because the later steps post the header and then need the same code.
    const int cod = codigo();
    {
        db::Query conta(&Modulo->Conect, &ibtTabela);
        conta.setSQL(kItensVivosMov);
        conta.ParamByName("CODQTD").setAsInteger(cod);
        conta.Open();
        // The first question appears when live items exist; answering no leaves before anything
        // has been written.
        if (conta.Fields(0).AsInteger() > 0 && Confirma(Msg_Excluir_Itens) != Answer::Sim) return;
    }
    // both questions come before any write; items and installment go together or not at all
    if (Confirma(kTemCertezaMov) != Answer::Sim) return;
    // Closes a pending edit before the deletion. If the save is refused, the exception ends the
    // deletion here with the items untouched.
    salvaCabecalho();
    try {
        movimento::Exclui_Parcela(ibtTabela, cod, Cod_Usuario, os::Clock::now());
        // Inside the try, so a commit that fails is rolled back just like a failed deletion, and
        // the error still reaches the caller.
        commitRetaining();
    } catch (...) {
        ibtTabela.RollbackRetaining();
        throw;
    }
    edValorPago->setText(Formato_Ponto00(db::Money()));
    // With the queries closed no edit is pending, and FormClose finds qryMovParc inactive and does
    // not try to jump to the first installment.
    qryItensMov.Close();
    qryMovParc.Close();
    qryTabela.Close();
    LimpaEdit();
    Registro_Alterado = 1;
    CloseForm();
}

// ---- items ----

void TFCadMovimento::spIncluiItensClick() {
    // An item needs the movement's key, so a new header is saved first; if that is refused, no
    // item is started. abreItens then clears away any item left in edit before the new one is
    // appended.
    salvaCabecalho();
    if (codigo() == 0) return;
    abreItens();
    qryItensMov.Append();
    editaItem();
}

void TFCadMovimento::spEditaItensClick() {
    if (!qryItensMov.Active() || qryItensMov.IsEmpty()) return;
    // A click on the grid may have opened the edit already. It is then carried on, so the old
    // value recorded by AfterEdit remains the right one.
    if (!movEditando(qryItensMov)) qryItensMov.Edit();
    editaItem();
}

void TFCadMovimento::editaItem() {
    // The dialog is built on this form and edits the current row of qryItensMov, so the caller has
    // to have that row in edit or insert beforehand.
    auto* dialogo = createForm<TFCadAuxItensMov>(*this);
    Abre_Form(dialogo, 2);
    // Whatever the dialog left unposted is discarded. The reopening reads the stored rows again
    // and returns to the same item, or opens without a position when there is none.
    if (movEditando(qryItensMov)) qryItensMov.Cancel();
    abreItens(qryItensMov.Active() && !qryItensMov.IsEmpty()
                  ? qryItensMov.FieldByName("COD_ITENS_MOV").Value()
                  : QVariant());
}

void TFCadMovimento::spExcluiItensClick() {
    const QString recusa = movimento::Recusa_Exclusao_Item(origemGravada());
    if (!recusa.isEmpty()) {
        Mensagem(recusa, MessageKind::Alerta);
        edNumDoc->setFocus();
        return;
    }
    if (!qryItensMov.Active() || qryItensMov.IsEmpty()) return;
    salvaCabecalho();
    if (Confirma(kTemCertezaMov) != Answer::Sim) return;
    if (!movEditando(qryItensMov)) qryItensMov.Edit();
    // The row is marked and not removed: flag, time and user are stored, and the filter of
    // kItensMov hides it at the next opening. It is posted like any change, so itemAntesGravar
    // still checks it; the account is unchanged, so the duplicate check does not apply.
    qryItensMov.FieldByName("EXCLUSAO").setValue(QString("S"));
    qryItensMov.FieldByName("DT_EXCLUSAO").setValue(os::Clock::now());
    qryItensMov.FieldByName("CH_COD_USUARIO_EXCLUSAO").setValue(Cod_Usuario);
    if (!Grava_Item()) {
        // Takes the deletion marks off again, so a refused deletion cannot be stored by a later
        // post.
        if (movEditando(qryItensMov)) qryItensMov.Cancel();
        return;
    }
    abreSaldo();
}

// Posts the pending item and answers true when nothing was pending. On false the row is still in
// edit and the caller decides: lancaItemPadrao opens the dialog, spExcluiItensClick cancels.
bool TFCadMovimento::Grava_Item() {
    if (!movEditando(qryItensMov)) return true;
    if (!runGuarded([this] { qryItensMov.Post(); })) return false;
    // Reading again brings in the account's description from the join and drops a row just marked
    // as deleted.
    abreItens(qryItensMov.FieldByName("COD_ITENS_MOV").Value());
    return true;
}

void TFCadMovimento::itemAntesGravar() {
    db::Query& q = qryItensMov;
    const db::Field& valor = q.FieldByName("VALOR");
    // Null, zero and negative values are refused alike.
    if (valor.IsNull() || valor.AsMoney() <= db::Money()) {
        Mensagem("O Valor deve ser maior que zero !!!", MessageKind::Informacao);
        db::Abort();
    }
    const QVariant conta = q.FieldByName("CH_COD_CONTA").Value();
    const bool novo = q.State() == db::DataSetState::Insert;
    // Checked for a new item or a changed account, because an unchanged one would count itself.
    // Changing the value of an item on account 12 passes straight through; moving it to account 15
    // is refused if the movement already has an item there.
    if (!movVazio(conta) && (novo || conta.toInt() != itemConta_.toInt())) {
        db::Query repetida(&Modulo->Conect, &ibtTabela);
        repetida.setSQL(kContaRepetidaMov);
        repetida.ParamByName("valida_movimento").setAsInteger(codigo());
        repetida.ParamByName("valida_conta").setAsInteger(conta.toInt());
        repetida.Open();
        if (repetida.Fields(0).AsInteger() > 0) {
            Mensagem("Item de Movimentação já inserido neste Movimento", MessageKind::Alerta);
            db::Abort();
        }
    }
    if (movVazio(conta)) {
        Mensagem("É necessário uma conta!", MessageKind::Informacao);
        db::Abort();
    }
    // Written at each post, so the item belongs to the movement on screen whichever path created
    // it. The code below is drawn from the generator when the item has none yet.
    q.FieldByName("CH_COD_MOVIMENTO").setValue(codigo());
    db::Field& cod = q.FieldByName("COD_ITENS_MOV");
    if (movVazio(cod.Value())) cod.setValue(Modulo->Gera_codigo("GEN_COD_ITENS_MOV"));
}

void TFCadMovimento::itemDepoisGravar() {
    db::Query& q = qryItensMov;
    // the change and its note are committed together
    if (itemAlterando_ && movimento::Alteracao_Anotada(itemValor_, q.FieldByName("VALOR").AsMoney()))
        movimento::Anota_Alteracao(ibtTabela, q.FieldByName("COD_ITENS_MOV").AsInteger(),
                                   field("BAIXA").AsString() == "S", Cod_Usuario);
    // Cleared before the reloads. They run after the commit and read again what the item may have
    // altered: the account's balance, the installment list and the movement's total.
    itemAlterando_ = false;
    commitRetaining();
    abreSaldo();
    abreParcelas();
    RefreshMov();
    Registro_Alterado = 1;
}

// ---- documents, titles and reminder made from the installment ----

namespace {

const QString kChequesMov = "select CODIGO, NUMERO, BANCO, DTPREVISTA, VALOR, DTBAIXA, SITUACAO\n"
                            "from TBL_CHEQUE\nwhere CHMOVIMENTO = :cod\norder by CODIGO";
// Cheques are really deleted, unlike items, which are marked and kept.
const QString kExcluiChequeMov = "delete from TBL_CHEQUE where CODIGO = :codigo";

void movDocDataVencimento(TForm* e, const QDate& d) {
    // An invalid date leaves the editor's property untouched instead of setting it to an empty
    // value.
    if (d.isValid()) e->setProperty("Dt_Vencimento", d);
}

} // namespace

void TFCadMovimento::montaCheques() {
    // Unlike the other queries, this one gets its database and transaction here and not in the
    // constructor's initialiser list. Sharing ibtTabela lets commitRetaining cover the cheques
    // too.
    qryCheques.setDatabase(&Modulo->Conect);
    qryCheques.setTransaction(&ibtTabela);
    qryCheques.setSQL(kChequesMov);
    pcPrincipal->setTabText(pcPrincipal->indexOf(tsCheques), "Cheques da Mov.");
    auto* pagina = new QVBoxLayout(tsCheques);
    pagina->addWidget(new QLabel("Cheques do Movimento", tsCheques));
    auto* botoes = new QHBoxLayout;
    pagina->addLayout(botoes);
    spIncluiCheque = botaoMovimento(tsCheques, "Incluir ", "spIncluiCheque");
    spEditaCheque = botaoMovimento(tsCheques, "Editar (Ctrl+E)", "spEditaCheque");
    spExcluiCheque = botaoMovimento(tsCheques, "Excluir (Ctrl+D)", "spExcluiCheque");
    for (QPushButton* b : {spIncluiCheque, spEditaCheque, spExcluiCheque})
        botoes->addWidget(b);
    botoes->addStretch();
    grdCheques = new ui::DbGrid(tsCheques);
    grdCheques->setObjectName("grdCheques");
    grdCheques->setQuery(&qryCheques);
    grdCheques->setColumns({{"NUMERO", "Núm.", 10},
                            {"BANCO", "Banco", 15},
                            {"DTPREVISTA", "Dt. Prev.", 10},
                            {"VALOR", "Valor", 10, {}, "#0.00"},
                            {"DTBAIXA", "Dt. Baixa", 10},
                            {"SITUACAO", "Sit.", 4}});
    pagina->addWidget(grdCheques, 1);
    connect(spIncluiCheque, &QPushButton::clicked, this,
            [this] { runGuarded([this] { spIncluiChequeClick(); }); });
    connect(spEditaCheque, &QPushButton::clicked, this,
            [this] { runGuarded([this] { spEditaChequeClick(); }); });
    connect(spExcluiCheque, &QPushButton::clicked, this,
            [this] { runGuarded([this] { spExcluiChequeClick(); }); });
    connect(grdCheques, &ui::DbGrid::rowDoubleClicked, this,
            [this] { runGuarded([this] { spEditaChequeClick(); }); });
    for (const auto& [tecla, botao] :
         {std::pair{Qt::CTRL | Qt::Key_E, spEditaCheque}, std::pair{Qt::CTRL | Qt::Key_D, spExcluiCheque}}) {
        auto* atalho = new QShortcut(QKeySequence(tecla), tsCheques);
        // Limits the keys to when the focus is inside the cheques page, so Ctrl+E and Ctrl+D keep
        // their meaning elsewhere in the form. They act through the button's click, which does
        // nothing while the button is disabled.
        atalho->setContext(Qt::WidgetWithChildrenShortcut);
        connect(atalho, &QShortcut::activated, botao, &QPushButton::click);
    }
    pcPrincipal->setTabVisible(pcPrincipal->indexOf(tsCheques), true);
}

void TFCadMovimento::abreCheques() {
    qryCheques.Close();
    qryCheques.ParamByName("cod").setAsInteger(codigo());
    qryCheques.Open();
}

int TFCadMovimento::codigoDocumentoOrigem() {
    const int origem = field("ORIGEM").AsInteger();
    // Origins 1 to 4 and 7 to 13 come from a document; origin 5, for example, gives 0. 0 is also
    // the answer when the origin query is closed or found nothing.
    const bool comDocumento = (origem >= 1 && origem <= 4) || (origem >= 7 && origem <= 13);
    if (!comDocumento || !qryOrigem.Active() || qryOrigem.IsEmpty()) return 0;
    // Taken by position, so this relies on the origin page's select having the document's key as
    // its first column.
    return qryOrigem.Fields(0).AsInteger();
}

void TFCadMovimento::abreCheque(bool inclusao) {
    // The header values are copied into locals and captured by value, so prepare can fill the
    // editor without reading this form's fields.
    const int cod = codigo();
    EditorRequest request;
    request.inclusao = inclusao;
    if (!inclusao) request.key = qryCheques.FieldByName("CODIGO").AsInteger();
    const int origem = field("ORIGEM").AsInteger();
    const int chOrigem = codigoDocumentoOrigem();
    const int contato = field("CH_COD_CONTATO").AsInteger();
    // The cheque knows two types, so an investment ("I") goes in as "D", like an expense.
    const QString tipo = field("TIPO_DC").AsString() == "C" ? "C" : "D";
    const QDate vencimento = field("DT_VENCIMENTO").AsDate();
    const db::Money total = field("VALOR_TOTAL").AsMoney();
    request.prepare = [=](TForm* e) {
        e->setProperty("Origem", origem);
        e->setProperty("Ch_Origem", chOrigem);
        e->setProperty("Cod_Movimento", cod);
        e->setProperty("Cod_Contato", contato);
        e->setProperty("Tipo", tipo);
        // Due date and amount are suggestions for a new cheque; an existing one keeps its own.
        if (inclusao) {
            movDocDataVencimento(e, vencimento);
            e->setProperty("Valor", QVariant::fromValue(total));
        }
    };
    request.open(QStringLiteral("TFCadCheque"));
    abreCheques();
}

void TFCadMovimento::spIncluiChequeClick() {
    // As with items, the header is saved first so that the cheque has a movement to refer to.
    salvaCabecalho();
    if (codigo() == 0) return;
    abreCheque(true);
}

void TFCadMovimento::spEditaChequeClick() {
    if (!qryCheques.Active() || qryCheques.IsEmpty()) return;
    abreCheque(false);
}

void TFCadMovimento::spExcluiChequeClick() {
    if (!qryCheques.Active() || qryCheques.IsEmpty()) return;
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL(kExcluiChequeMov);
    q.ParamByName("codigo").setAsInteger(qryCheques.FieldByName("CODIGO").AsInteger());
    q.ExecSQL();
    // committed at once: closing the editor without saving must not bring the title back
    commitRetaining();
    abreCheques();
}

mov_documentos::Parcela_Documento TFCadMovimento::parcelaDocumento() {
    // The initialiser is positional, so its order has to follow the members of Parcela_Documento.
    return {codigo(), field("TIPO_DC").AsString(), field("CH_COD_CONTATO").AsInteger(),
            field("VALOR_TOTAL").AsMoney(), field("DT_VENCIMENTO").AsDate()};
}

void TFCadMovimento::sbGeraReciboClick() {
    // The state is tested as well as the key: after a failed first save restauraEdicao leaves a
    // row in insert that already has a code, though no such installment is stored. The other
    // document buttons use the same test.
    if (qryTabela.State() == db::DataSetState::Insert || codigo() == 0) return;
    mov_documentos::Gera_Recibo(parcelaDocumento());
}

void TFCadMovimento::sbGeraBoletoClick() {
    if (qryTabela.State() == db::DataSetState::Insert || codigo() == 0) return;
    mov_documentos::Gera_Boleto(parcelaDocumento());
}

void TFCadMovimento::Sp_b_duplicataClick() {
    if (qryTabela.State() == db::DataSetState::Insert || codigo() == 0) return;
    // The duplicate and the promissory note share one function; the letter tells them apart, "D"
    // here and "N" below.
    mov_documentos::Gera_Titulo(parcelaDocumento(), "D");
}

void TFCadMovimento::Sp_b_ntpromissoriaClick() {
    if (qryTabela.State() == db::DataSetState::Insert || codigo() == 0) return;
    mov_documentos::Gera_Titulo(parcelaDocumento(), "N");
}

void TFCadMovimento::SPGERARClick() {
    if (qryTabela.State() == db::DataSetState::Insert || codigo() == 0) return;
    if (field("DT_VENCIMENTO").IsNull()) {
        Mensagem("O campo Dt.Vencimento é de preenchimento obrigatório!", MessageKind::Alerta);
        return;
    }
    // Decides both the question and the branch at the end, so a movement that already has a
    // reminder gets it altered and not a second one.
    const bool existe = mov_documentos::Conta_Lembretes(ibtTabela, codigo()) > 0;
    if (Confirma(existe ? "Tem certeza que deseja alterar o lembrete?"
                        : "Tem certeza que deseja criar lembrete?") != Answer::Sim)
        return;
    // Saved after the user agrees, so a "no" leaves the edit pending. The reminder is then filled
    // from the stored header, with the total as the text shown in the box.
    salvaCabecalho();
    mov_documentos::Lembrete_Movimento m;
    m.codMovimento = codigo();
    m.contato = field("CH_COD_CONTATO").Value();
    m.vencimento = field("DT_VENCIMENTO").AsDate();
    m.historico = field("HISTORICO").AsString();
    m.tipoDC = field("TIPO_DC").AsString();
    m.totalTexto = edTotal->text();
    if (!existe) {
        mov_documentos::Cria_Lembrete(ibtTabela, m);
        Mensagem("Lembrete inserido com sucesso!", MessageKind::Informacao);
    } else {
        mov_documentos::Altera_Lembrete(ibtTabela, m);
        commitRetaining();
        Mensagem("Lembrete alterado com sucesso!", MessageKind::Informacao);
    }
}
