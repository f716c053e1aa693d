#include "CadNcmU.h"

#include "CaixasLeitura.h"
#include "DbEdit.h"
#include "DbLookupCombo.h"
#include "FieldGrid.h"
#include "GeralU.h"
#include "GradeDigitavel.h"
#include "ModuloU.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

const char* const kNcmCapitulos = "select CAPITULO, CH_CLASSIF_FISCAL_SECAO, CODIGO, NOTAS, (cast(codigo as "
                                  "varchar(9)) || ' - ' || capitulo) "
                                  "as codcapitulo  from TBL_CLASSIF_FISCAL_CAPITULO\nORDER BY CODIGO";

QString ncmGrupos(const char* tipo) {
    return QString(
               "select G.CODIGO, 'CST:' ||O.NUMERO||''|| S.CST || ' Desc:' || G.DESCRICAO as DESCRICAO_CST\n"
               "from TBL_NF_GRUPOTRIB_ICMS G\n"
               "inner join TBL_SITUACAO_TRIB S on (S.CODIGO = G.CH_CST_N12)\n"
               "inner join TBL_NF_ORIGEM_MERCADORIA O on (O.CODIGO = G.CH_ORIGEM_MERCADORIA_N11)\n"
               "WHERE G.TIPO_GRUPO='%1'\norder by G.DESCRICAO")
        .arg(tipo);
}

QString ncmDescricaoGrupo(const char* campo, const char* alias) {
    return QString("(select 'CST:' ||O.NUMERO||''|| S.CST || ' Desc:' || G.DESCRICAO from "
                   "TBL_NF_GRUPOTRIB_ICMS G "
                   "inner join TBL_SITUACAO_TRIB S on (S.CODIGO = G.CH_CST_N12) "
                   "inner join TBL_NF_ORIGEM_MERCADORIA O on (O.CODIGO = G.CH_ORIGEM_MERCADORIA_N11) "
                   "where G.CODIGO = I.%1) as %2")
        .arg(campo, alias);
}

const char* const kNcmGrupoCampos[] = {"CH_GRUPOTRIBICMS_ST", "CH_GRUPOTRIBICMS_CONSFINAL",
                                       "CH_GRUPOTRIBICMS_DEVOLUCAO"};

} // namespace

const EditorSpec& TFCadClassif_Fiscal::Spec() {
    static const EditorSpec spec{
        "Cadastro de NCM/SH",
        101,
        "select CL_FISC, CODIGO, DESCRICAO, SIGLA, PERC_IPI, CH_CLASSIF_FISCAL_CAPITULO "
        "from TBL_CLASSIF_FISCAL\nWhere CODIGO = :cod",
        "TBL_CLASSIF_FISCAL",
        "CODIGO",
        "COD_CLASSIF_FISCAL"};
    return spec;
}

TFCadClassif_Fiscal::TFCadClassif_Fiscal()
    : qryCapitulo(&Modulo->Conect, &ibtTabela), qryGruposE(&Modulo->Conect, &ibtTabela),
      qryGruposD(&Modulo->Conect, &ibtTabela), qryEstados(&Modulo->Conect, &ibtTabela) {
    applySpec(Spec());
    qryCapitulo.setSQL(kNcmCapitulos);
    qryGruposE.setSQL(ncmGrupos("E"));
    qryGruposD.setSQL(ncmGrupos("D"));

    FieldGrid grid(Panel2, &qryTabela);
    edCodigo = grid.field("Código", "CODIGO");
    caixasSoLeitura({edCodigo});
    edCl_Fisc = grid.field("NCM/SH", "CL_FISC");
    edCl_Fisc->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edCl_Fisc));
    edCl_Fisc->installEventFilter(this);
    edDescricao = grid.field("Descrição", "DESCRICAO");
    cbCapitulo = grid.field<ui::DbLookupCombo>("Capítulo (NCM/SH)", "CH_CLASSIF_FISCAL_CAPITULO");
    cbCapitulo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbCapitulo->setMinimumContentsLength(45);
    cbCapitulo->setListSource(&qryCapitulo, "CODIGO", "CODCAPITULO");

    grid.section("Tributação ICMS por UF");
    pnEstados = new QWidget(Panel2);
    pnEstados->setObjectName("pnEstados");
    auto* lay = new QVBoxLayout(pnEstados);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* topo = new QHBoxLayout;
    lbObs = new QLabel("Obs.: A UF sendo 'EX' : Exterior", pnEstados);
    btPadrao = new QPushButton("Inserir Padrão do primeiro item", pnEstados);
    btPadrao->setObjectName("btPadrao");
    topo->addWidget(lbObs);
    topo->addStretch();
    topo->addWidget(btPadrao);
    lay->addLayout(topo);
    GridEstados = new GradeDigitavel(pnEstados);
    GridEstados->setObjectName("GridEstados");
    GridEstados->setMinimumHeight(200);
    lay->addWidget(GridEstados);
    auto* grupos = new QGridLayout;
    auto novoBox = [&](const QString& rotulo, const char* nome, int linha) {
        auto* box = new QComboBox(pnEstados);
        box->setObjectName(nome);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(40);
        grupos->addWidget(new QLabel(rotulo, pnEstados), linha, 0);
        grupos->addWidget(box, linha, 1);
        return box;
    };
    cbDistribuidor = novoBox("Grupo Trib. ICMS (Distribuidor)", "cbDistribuidor", 0);
    cbConsumidorFinal = novoBox("Grupo Trib. ICMS (Consumidor Final)", "cbConsumidorFinal", 1);
    cbDevolucao = novoBox("Grupo Trib. ICMS (Devolução Mercadorias)", "cbDevolucao", 2);
    lay->addLayout(grupos);
    grid.add(QString(), pnEstados);

    qryEstados.setSQL(QString("select I.*, %1, %2, %3 from TBL_NF_NCM_ITENS_TRIBICMS I\n"
                              "where I.CH_CLASFISCAL_NCM=:cod\norder by I.ESTADO")
                          .arg(ncmDescricaoGrupo("CH_GRUPOTRIBICMS_ST", "DESC_DISTRIBUIDOR"),
                               ncmDescricaoGrupo("CH_GRUPOTRIBICMS_CONSFINAL", "DESC_CONSFINAL"),
                               ncmDescricaoGrupo("CH_GRUPOTRIBICMS_DEVOLUCAO", "DESC_DEVOLUCAO")));
    upEstados.setTable("TBL_NF_NCM_ITENS_TRIBICMS", {"CODIGO"});
    qryEstados.setUpdateObject(&upEstados);
    qryEstados.Prepare();
    GridEstados->setQuery(&qryEstados);
    GridEstados->setColumns({{"ESTADO", "UF", 4, {}, {}},
                             {"ST", "S.T.?", 5, {}, {}},
                             {"ALIQUOTA_ICMS_INTERNO_DESTINO", "Aliq. ICMS Destino (%)", 10, {}, {}},
                             {"DESC_DISTRIBUIDOR", "Grupo Trib. ICMS (Distribuidor)", 30, {}, {}},
                             {"IVA_N19", "IVA (%)", 8, {}, {}},
                             {"DESC_CONSFINAL", "Grupo Trib. ICMS (Consumidor Final)", 30, {}, {}},
                             {"DESC_DEVOLUCAO", "Grupo Trib. ICMS (Devolução Mercadorias)", 30, {}, {}}});
    // "S.T.?" takes "S" or "N" only.
    GridEstados->setEditableColumns({"ST", "ALIQUOTA_ICMS_INTERNO_DESTINO", "IVA_N19"});
    qryEstados.BeforePost = [this](db::Query&) { qryEstadosBeforePost(); };
    qryEstados.AfterPost = [this](db::Query&) {
        if (!copiandoPadrao_) ibtTabela.CommitRetaining();
    };

    connect(btPadrao, &QPushButton::clicked, this, [this] { runGuarded([this] { btPadraoClick(); }); });
    connect(&qryEstados, &db::Query::currentChanged, this,
            [this] { runGuarded([this] { mostraGrupos(); }); });
    connect(&qryEstados, &db::Query::rowsReset, this, [this] { runGuarded([this] { mostraGrupos(); }); });
    const std::pair<QComboBox*, const char*> boxes[] = {{cbDistribuidor, kNcmGrupoCampos[0]},
                                                        {cbConsumidorFinal, kNcmGrupoCampos[1]},
                                                        {cbDevolucao, kNcmGrupoCampos[2]}};
    for (auto [box, campo] : boxes) {
        const QString nome = campo;
        connect(box, &QComboBox::activated, this,
                [this, box, nome] { runGuarded([this, box, nome] { escolheGrupo(box, nome); }); });
    }
    connect(&qryTabela, &db::Query::rowsReset, this, [this] { runGuarded([this] { codigoMostrado(); }); });
    connect(&qryTabela, &db::Query::currentChanged, this,
            [this] { runGuarded([this] { codigoMostrado(); }); });
    connect(&qryTabela, &db::Query::fieldChanged, this, [this] { runGuarded([this] { codigoMostrado(); }); });
}

void TFCadClassif_Fiscal::fillGroups(QComboBox* box, db::Query& list) {
    box->clear();
    box->addItem(QString(), 0);
    for (list.First(); !list.Eof(); list.Next())
        box->addItem(list.FieldByName("DESCRICAO_CST").AsString(), list.FieldByName("CODIGO").AsInteger());
}

void TFCadClassif_Fiscal::FormShow() {
    runGuarded([this] {
        for (db::Query* q : {&qryCapitulo, &qryGruposE, &qryGruposD})
            if (!q->Active()) q->Open();
        fillGroups(cbDistribuidor, qryGruposE);
        fillGroups(cbConsumidorFinal, qryGruposE);
        fillGroups(cbDevolucao, qryGruposD);
    });
    TFCadModelo::FormShow();
    runGuarded([this] {
        qryTabela.FieldByName("CH_CLASSIF_FISCAL_CAPITULO").Required = true;
        qryTabela.FieldByName("CH_CLASSIF_FISCAL_CAPITULO").DisplayLabel = "Capítulo (NCM/SH)";
        qryTabela.FieldByName("CL_FISC").DisplayLabel = "NCM/SH";
        qryTabela.FieldByName("DESCRICAO").DisplayLabel = "Descrição";
        codigoMostrado_ = QVariant();
        codigoMostrado();
    });
}

void TFCadClassif_Fiscal::FormClose() {
    TFCadModelo::FormClose();
    runGuarded([this] {
        for (db::Query* q : {&qryEstados, &qryCapitulo, &qryGruposE, &qryGruposD})
            q->Close();
    });
}

// The rows of the NCM on screen; an unsaved NCM has none and its state panel stays off.
void TFCadClassif_Fiscal::codigoMostrado() {
    const QVariant codigo = qryTabela.Active() && !qryTabela.IsEmpty() ? keyField().Value() : QVariant();
    const bool salvo = codigo.isValid() && !codigo.isNull() && codigo.toInt() != 0 &&
                       qryTabela.State() != db::DataSetState::Insert;
    pnEstados->setEnabled(salvo);
    if (codigo == codigoMostrado_ && qryEstados.Active()) return;
    codigoMostrado_ = codigo;
    leEstados();
}

void TFCadClassif_Fiscal::leEstados() {
    if (qryEstados.Active() && qryEstados.State() != db::DataSetState::Browse) qryEstados.Post();
    qryEstados.Close();
    const QVariant codigo = codigoMostrado_;
    qryEstados.ParamByName("cod").setValue(codigo.isValid() && !codigo.isNull() ? codigo : QVariant(0));
    qryEstados.Open();
    mostraGrupos();
}

// The code is checked when the user leaves it with a changed text (told once per text), as again
// before every save.
bool TFCadClassif_Fiscal::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edCl_Fisc && event->type() == QEvent::FocusOut && edCl_Fisc->isModified() && isEditing() &&
        !edCl_Fisc->text().isEmpty() && edCl_Fisc->text() != codigoAvisado_ &&
        !ncm::codigoValido(edCl_Fisc->text())) {
        codigoAvisado_ = edCl_Fisc->text();
        Mensagem(ncm::kCodigoInvalido, MessageKind::Informacao);
        QMetaObject::invokeMethod(
            edCl_Fisc, [e = edCl_Fisc] { e->setFocus(); }, Qt::QueuedConnection);
        return false;
    }
    return TFCadModelo::eventFilter(watched, event);
}

void TFCadClassif_Fiscal::qryTabelaBeforePost() {
    TFCadModelo::qryTabelaBeforePost();
    if (!ncm::codigoValido(qryTabela.FieldByName("CL_FISC").AsString())) {
        Mensagem(ncm::kCodigoInvalido, MessageKind::Informacao);
        edCl_Fisc->setFocus();
        db::Abort();
    }
}

void TFCadClassif_Fiscal::qryTabelaAfterPost() {
    TFCadModelo::qryTabelaAfterPost();
    edCl_Fisc->setModified(false);
    ncm::geraLinhasEstado(&Modulo->Conect, keyField().AsInteger());
    ibtTabela.CommitRetaining();
    codigoMostrado_ = keyField().Value();
    pnEstados->setEnabled(true);
    leEstados();
}

void TFCadClassif_Fiscal::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    keyField().setValue(0);
}

void TFCadClassif_Fiscal::qryEstadosBeforePost() {
    db::Field& st = qryEstados.FieldByName("ST");
    const QString marca = st.AsString().trimmed().toUpper();
    if (marca != "S" && marca != "N") {
        Mensagem("O campo \"S.T.?\" aceita apenas S ou N.", MessageKind::Alerta);
        db::Abort();
    }
    if (st.AsString() != marca) st.setValue(marca);
    for (const char* campo : {"IVA_N19", "ALIQUOTA_ICMS_INTERNO_DESTINO"}) {
        db::Field& f = qryEstados.FieldByName(campo);
        f.setAsMoney(ncm::arredonda(f.IsNull() ? db::Money() : f.AsMoney()));
    }
}

void TFCadClassif_Fiscal::mostraGrupos() {
    const bool linha = qryEstados.Active() && !qryEstados.IsEmpty();
    const std::pair<QComboBox*, const char*> boxes[] = {{cbDistribuidor, kNcmGrupoCampos[0]},
                                                        {cbConsumidorFinal, kNcmGrupoCampos[1]},
                                                        {cbDevolucao, kNcmGrupoCampos[2]}};
    for (auto [box, campo] : boxes) {
        box->setEnabled(linha);
        const int chave = linha ? qryEstados.FieldByName(campo).AsInteger() : 0;
        const int at = box->findData(chave);
        box->setCurrentIndex(at < 0 ? 0 : at);
    }
}

// A group chosen for the current state row is saved with it at once.
void TFCadClassif_Fiscal::escolheGrupo(QComboBox* box, const QString& campo) {
    if (!qryEstados.Active() || qryEstados.IsEmpty()) return;
    const int chave = box->currentData().toInt();
    const QString estado = qryEstados.FieldByName("ESTADO").AsString();
    qryEstados.Edit();
    qryEstados.FieldByName(campo).setValue(chave > 0 ? QVariant(chave) : QVariant());
    qryEstados.Post();
    leEstados();
    qryEstados.Locate("ESTADO", estado);
}

ncm::LinhaEstado TFCadClassif_Fiscal::linhaAtual() {
    ncm::LinhaEstado l;
    l.estado = qryEstados.FieldByName("ESTADO").AsString();
    l.st = qryEstados.FieldByName("ST").AsString();
    l.aliquota = qryEstados.FieldByName("ALIQUOTA_ICMS_INTERNO_DESTINO").AsMoney();
    l.iva = qryEstados.FieldByName("IVA_N19").AsMoney();
    l.grupoDistribuidor = qryEstados.FieldByName(kNcmGrupoCampos[0]).AsInteger();
    l.grupoConsumidorFinal = qryEstados.FieldByName(kNcmGrupoCampos[1]).AsInteger();
    l.grupoDevolucao = qryEstados.FieldByName(kNcmGrupoCampos[2]).AsInteger();
    return l;
}

void TFCadClassif_Fiscal::btPadraoClick() {
    if (!qryEstados.Active() || qryEstados.IsEmpty()) return;
    if (qryEstados.State() != db::DataSetState::Browse) qryEstados.Post();
    QVector<ncm::LinhaEstado> linhas;
    for (qryEstados.First(); !qryEstados.Eof(); qryEstados.Next())
        linhas << linhaAtual();
    ncm::copiaPrimeira(linhas);
    auto grupo = [](int chave) { return chave > 0 ? QVariant(chave) : QVariant(); };
    // Every row is written before one commit: a failure leaves the rows as they were.
    copiandoPadrao_ = true;
    try {
        int i = 0;
        for (qryEstados.First(); !qryEstados.Eof(); qryEstados.Next(), ++i) {
            const ncm::LinhaEstado& l = linhas[i];
            if (linhaAtual() == l) continue;
            qryEstados.Edit();
            qryEstados.FieldByName("ST").setValue(l.st);
            qryEstados.FieldByName("ALIQUOTA_ICMS_INTERNO_DESTINO").setAsMoney(l.aliquota);
            qryEstados.FieldByName("IVA_N19").setAsMoney(l.iva);
            qryEstados.FieldByName(kNcmGrupoCampos[0]).setValue(grupo(l.grupoDistribuidor));
            qryEstados.FieldByName(kNcmGrupoCampos[1]).setValue(grupo(l.grupoConsumidorFinal));
            qryEstados.FieldByName(kNcmGrupoCampos[2]).setValue(grupo(l.grupoDevolucao));
            qryEstados.Post();
        }
        copiandoPadrao_ = false;
        ibtTabela.CommitRetaining();
    } catch (...) {
        copiandoPadrao_ = false;
        if (qryEstados.State() != db::DataSetState::Browse) qryEstados.Cancel();
        ibtTabela.RollbackRetaining();
        leEstados();
        qryEstados.First();
        throw;
    }
    leEstados();
    qryEstados.First();
}
