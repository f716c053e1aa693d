/*
 * Edits an NCM/SH code together with its ICMS rules for each state. The code is the base editor's
 * record in qryTabela; its state rows are in qryEstados, which codigoMostrado keeps in step with
 * the record and leEstados rereads. State rows can be edited only once the NCM is saved, since
 * they hang on its key. A choice in a grid cell passes from EscolhaCelula to escolheNaLinha and is
 * stored at once, while btPadraoClick rewrites the rows as one unit.
 */
#include "CadNcmU.h"

#include "CaixasLeitura.h"
#include "DbEdit.h"
#include "DbLookupCombo.h"
#include "FieldGrid.h"
#include "GeralU.h"
#include "GradeDigitavel.h"
#include "GridWidth.h"
#include "ModuloU.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

const char* const kNcmCapitulos = "select CAPITULO, CH_CLASSIF_FISCAL_SECAO, CODIGO, NOTAS, (cast(codigo as "
                                  "varchar(9)) || ' - ' || capitulo) "
                                  "as codcapitulo  from TBL_CLASSIF_FISCAL_CAPITULO\nORDER BY CODIGO";

// Lists the tax groups of one TIPO_GRUPO, labelled with origin number, CST and description. The
// inner joins leave out a group that has no matching CST or origin.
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

// The grid's columns that show a group's description, each with the column that stores the group.
const std::pair<const char*, const char*> kNcmGrupoColunas[] = {
    {"DESC_DISTRIBUIDOR", "CH_GRUPOTRIBICMS_ST"},
    {"DESC_CONSFINAL", "CH_GRUPOTRIBICMS_CONSFINAL"},
    {"DESC_DEVOLUCAO", "CH_GRUPOTRIBICMS_DEVOLUCAO"}};

// A state row's cell chosen from a list: the text shown, the value stored (a null value empties the cell).
class EscolhaCelula : public QStyledItemDelegate {
public:
    using Escolhas = QList<std::pair<QString, QVariant>>;

    // The callbacks list the choices, read the stored value and save a new one. The delegate
    // ignores the cell's index and relies on the query's current row being the one edited.
    EscolhaCelula(QObject* parent, std::function<Escolhas()> escolhas, std::function<QVariant()> atual,
                  std::function<void(const QVariant&)> escolhe)
        : QStyledItemDelegate(parent), escolhas_(std::move(escolhas)), atual_(std::move(atual)),
          escolhe_(std::move(escolhe)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* cb = new QComboBox(parent);
        cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        for (const auto& [texto, valor] : escolhas_())
            cb->addItem(texto, valor);
        // A value picked is written at once.
        auto* self = const_cast<EscolhaCelula*>(this);
        // QComboBox emits activated only for a pick by the user, not for the setCurrentIndex in
        // setEditorData, so merely opening the cell saves nothing. The signals are not const but
        // createEditor is, hence the cast.
        connect(cb, &QComboBox::activated, self, [self, cb] {
            emit self->commitData(cb);
            emit self->closeEditor(cb);
        });
        return cb;
    }
    void setEditorData(QWidget* editor, const QModelIndex&) const override {
        auto* cb = static_cast<QComboBox*>(editor);
        const QVariant atual = atual_();
        // A stored value missing from the list falls back to the first entry, which for the group
        // columns is the empty choice.
        int at = 0;
        for (int i = 0; i < cb->count(); ++i)
            if (cb->itemData(i) == atual) at = i;
        cb->setCurrentIndex(at);
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override {
        const QVariant escolhido = static_cast<QComboBox*>(editor)->currentData();
        // Picking the value already stored ends here, without a post or a reread of the rows.
        if (escolhido == atual_()) return;
        // Qt calls this from its own event handling, which exceptions must not cross, and escolhe_
        // rethrows when a post fails.
        TForm::runGuarded([this, escolhido] { escolhe_(escolhido); });
    }

private:
    std::function<Escolhas()> escolhas_;
    std::function<QVariant()> atual_;
    std::function<void(const QVariant&)> escolhe_;
};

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
    // Lets through digits or an empty text only; whether the digits form an acceptable code is
    // decided by ncm::codigoValido on leaving the field and on saving.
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
    grid.add(QString(), pnEstados);

    // I.* brings the stored group keys; the three subselects add the descriptions shown in their
    // place.
    qryEstados.setSQL(QString("select I.*, %1, %2, %3 from TBL_NF_NCM_ITENS_TRIBICMS I\n"
                              "where I.CH_CLASFISCAL_NCM=:cod\norder by I.ESTADO")
                          .arg(ncmDescricaoGrupo("CH_GRUPOTRIBICMS_ST", "DESC_DISTRIBUIDOR"),
                               ncmDescricaoGrupo("CH_GRUPOTRIBICMS_CONSFINAL", "DESC_CONSFINAL"),
                               ncmDescricaoGrupo("CH_GRUPOTRIBICMS_DEVOLUCAO", "DESC_DEVOLUCAO")));
    // Updates go to this one table by CODIGO. The DESC_ columns are computed by the select, which
    // is why a chosen group is written to its CH_ column.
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
    GridEstados->setMinimumWidth(ui::wholeColumnsWidth(GridEstados));
    GridEstados->setEditableColumns({"ST", "ALIQUOTA_ICMS_INTERNO_DESTINO", "DESC_DISTRIBUIDOR", "IVA_N19",
                                     "DESC_CONSFINAL", "DESC_DEVOLUCAO"});
    // Finds a column by its field name, so the delegates do not depend on the column order. It
    // searches the grid's model and therefore has to run after setColumns; an unknown name gives
    // -1.
    auto coluna = [this](const QString& campo) {
        for (int c = 0; c < GridEstados->model()->columnCount(); ++c)
            if (GridEstados->queryModel()->fieldName(c) == campo) return c;
        return -1;
    };
    // "S.T.?" picked from "N" and "S"; the groups by their descriptions, each storing its key.
    GridEstados->setItemDelegateForColumn(coluna("ST"),
                                          new EscolhaCelula(
                                              GridEstados,
                                              [] {
                                                  return EscolhaCelula::Escolhas{{"N", "N"}, {"S", "S"}};
                                              },
                                              [this] { return qryEstados.FieldByName("ST").Value(); },
                                              [this](const QVariant& v) { escolheNaLinha("ST", v); }));
    for (const auto& [descricao, chave] : kNcmGrupoColunas) {
        const QString campo = chave;
        // Returns choose from the groups of type "D", the other two columns from type "E".
        db::Query* lista = campo == "CH_GRUPOTRIBICMS_DEVOLUCAO" ? &qryGruposD : &qryGruposE;
        GridEstados->setItemDelegateForColumn(
            coluna(descricao), new EscolhaCelula(
                                   GridEstados, [lista] { return grupos(*lista); },
                                   [this, campo] {
                                       const db::Field& f = qryEstados.FieldByName(campo);
                                       // A null, zero or negative key counts as no group: a stored
                                       // 0 becomes an empty QVariant, which matches the blank
                                       // first choice.
                                       return f.IsNull() || f.AsInteger() <= 0 ? QVariant()
                                                                               : QVariant(f.AsInteger());
                                   },
                                   [this, campo](const QVariant& v) { escolheNaLinha(campo, v); }));
    }
    qryEstados.BeforePost = [this](db::Query&) { qryEstadosBeforePost(); };
    // A row edited in the grid is committed as soon as it is posted; during the copy of the first
    // row the commit is left to btPadraoClick.
    qryEstados.AfterPost = [this](db::Query&) {
        if (!copiandoPadrao_) ibtTabela.CommitRetaining();
    };

    connect(btPadrao, &QPushButton::clicked, this, [this] { runGuarded([this] { btPadraoClick(); }); });
    // Any of these signals can change which NCM is shown or whether it is saved. Repeated calls
    // cost little, because codigoMostrado returns early while the code is unchanged.
    connect(&qryTabela, &db::Query::rowsReset, this, [this] { runGuarded([this] { codigoMostrado(); }); });
    connect(&qryTabela, &db::Query::currentChanged, this,
            [this] { runGuarded([this] { codigoMostrado(); }); });
    connect(&qryTabela, &db::Query::fieldChanged, this, [this] { runGuarded([this] { codigoMostrado(); }); });
}

// The list begins with a blank choice that removes the group, and a closed query yields only that
// one. Walking the query moves its current row, so it should not also serve as a record being
// edited.
QList<std::pair<QString, QVariant>> TFCadClassif_Fiscal::grupos(db::Query& lista) {
    QList<std::pair<QString, QVariant>> out{{QString(), QVariant()}};
    if (!lista.Active()) return out;
    for (lista.First(); !lista.Eof(); lista.Next())
        out.append({lista.FieldByName("DESCRICAO_CST").AsString(), lista.FieldByName("CODIGO").AsInteger()});
    return out;
}

void TFCadClassif_Fiscal::FormShow() {
    runGuarded([this] {
        // Opened ahead of the base's FormShow so the combo and the cell lists have their choices
        // when the record appears.
        for (db::Query* q : {&qryCapitulo, &qryGruposE, &qryGruposD})
            if (!q->Active()) q->Open();
    });
    TFCadModelo::FormShow();
    runGuarded([this] {
        qryTabela.FieldByName("CH_CLASSIF_FISCAL_CAPITULO").Required = true;
        qryTabela.FieldByName("CH_CLASSIF_FISCAL_CAPITULO").DisplayLabel = "Capítulo (NCM/SH)";
        qryTabela.FieldByName("CL_FISC").DisplayLabel = "NCM/SH";
        qryTabela.FieldByName("DESCRICAO").DisplayLabel = "Descrição";
        // Forgetting the earlier code makes the state rows be read again even if the same NCM is
        // shown as last time.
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
    // qryTabelaAfterInsert gives a new record the key 0, so both that value and the insert state
    // mean unsaved.
    const bool salvo = codigo.isValid() && !codigo.isNull() && codigo.toInt() != 0 &&
                       qryTabela.State() != db::DataSetState::Insert;
    pnEstados->setEnabled(salvo);
    // Typing in another field of the NCM also leads here; with the same code the rows stay loaded
    // and the grid keeps its place.
    if (codigo == codigoMostrado_ && qryEstados.Active()) return;
    codigoMostrado_ = codigo;
    leEstados();
}

void TFCadClassif_Fiscal::leEstados() {
    // An edit still open in a state row is posted while its rows are loaded, since closing the
    // query would lose it. If qryEstadosBeforePost refuses it, the abort leaves this method before
    // anything is closed.
    if (qryEstados.Active() && qryEstados.State() != db::DataSetState::Browse) qryEstados.Post();
    qryEstados.Close();
    const QVariant codigo = codigoMostrado_;
    // Without a code the rows are asked for under 0, the key of an unsaved NCM.
    qryEstados.ParamByName("cod").setValue(codigo.isValid() && !codigo.isNull() ? codigo : QVariant(0));
    qryEstados.Open();
}

// The code is checked when the user leaves it with a changed text (told once per text), as again
// before every save.
bool TFCadClassif_Fiscal::eventFilter(QObject* watched, QEvent* event) {
    // codigoAvisado_ holds the last refused text: leaving the field again with that text gives no
    // second message, while a different invalid text does.
    if (watched == edCl_Fisc && event->type() == QEvent::FocusOut && edCl_Fisc->isModified() && isEditing() &&
        !edCl_Fisc->text().isEmpty() && edCl_Fisc->text() != codigoAvisado_ &&
        !ncm::codigoValido(edCl_Fisc->text())) {
        codigoAvisado_ = edCl_Fisc->text();
        Mensagem(ncm::kCodigoInvalido, MessageKind::Informacao);
        // The focus change is still under way inside this event, so the return to the field is
        // queued until it has finished. Returning false afterwards lets the line edit process its
        // own FocusOut.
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
        // The focus is set before Abort, which stops the post by leaving this method.
        edCl_Fisc->setFocus();
        db::Abort();
    }
}

void TFCadClassif_Fiscal::qryTabelaAfterPost() {
    TFCadModelo::qryTabelaAfterPost();
    // The text is now the stored one, so leaving the field does not check it again until the user
    // changes it.
    edCl_Fisc->setModified(false);
    // Needs the key of the saved NCM, hence after the post and not before; the commit comes ahead
    // of the reread in leEstados.
    ncm::geraLinhasEstado(&Modulo->Conect, keyField().AsInteger(), Direito_Registro().tipo);
    ibtTabela.CommitRetaining();
    // leEstados reads by codigoMostrado_, so it is updated first: for a new NCM saved under key 57
    // it goes from 0 to 57, and the rows of 57 are loaded.
    codigoMostrado_ = keyField().Value();
    pnEstados->setEnabled(true);
    leEstados();
}

void TFCadClassif_Fiscal::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    // This 0 is what codigoMostrado recognises as an unsaved NCM.
    keyField().setValue(0);
}

void TFCadClassif_Fiscal::qryEstadosBeforePost() {
    db::Field& st = qryEstados.FieldByName("ST");
    // Surrounding spaces and case are forgiven, so " s " is stored as "S"; an empty text or any
    // other letter stops the post.
    const QString marca = st.AsString().trimmed().toUpper();
    if (marca != "S" && marca != "N") {
        Mensagem("O campo \"S.T.?\" aceita apenas S ou N.", MessageKind::Alerta);
        db::Abort();
    }
    if (st.AsString() != marca) st.setValue(marca);
    for (const char* campo : {"IVA_N19", "ALIQUOTA_ICMS_INTERNO_DESTINO"}) {
        db::Field& f = qryEstados.FieldByName(campo);
        // An empty percentage is replaced by a default db::Money before rounding, so the post does
        // not leave these two columns null.
        f.setAsMoney(ncm::arredonda(f.IsNull() ? db::Money() : f.AsMoney()));
    }
}

// A value picked in a cell of the current state row is saved with it at once; the row shows the
// descriptions read again.
void TFCadClassif_Fiscal::escolheNaLinha(const QString& campo, const QVariant& valor) {
    if (!qryEstados.Active() || qryEstados.IsEmpty()) return;
    // Rereading the rows loses the current position; the state's abbreviation is used to find the
    // row again.
    const QString estado = qryEstados.FieldByName("ESTADO").AsString();
    // The row may already be in edit from another cell; that pending change is then posted
    // together with this one.
    if (qryEstados.State() == db::DataSetState::Browse) qryEstados.Edit();
    qryEstados.FieldByName(campo).setValue(valor);
    try {
        qryEstados.Post();
    } catch (...) {
        // A row left in edit would be posted by the next leEstados, so the refused choice is
        // cancelled before the error is passed on. Other unposted changes of the row go with it.
        if (qryEstados.State() != db::DataSetState::Browse) qryEstados.Cancel();
        throw;
    }
    leEstados();
    qryEstados.Locate("ESTADO", estado);
}

ncm::LinhaEstado TFCadClassif_Fiscal::linhaAtual() {
    ncm::LinhaEstado l;
    l.estado = qryEstados.FieldByName("ESTADO").AsString();
    l.st = qryEstados.FieldByName("ST").AsString();
    l.aliquota = qryEstados.FieldByName("ALIQUOTA_ICMS_INTERNO_DESTINO").AsMoney();
    l.iva = qryEstados.FieldByName("IVA_N19").AsMoney();
    // The indexes depend on the order of kNcmGrupoColunas: distributor, final consumer, return.
    // Reordering that table would swap the groups here and in btPadraoClick.
    l.grupoDistribuidor = qryEstados.FieldByName(kNcmGrupoColunas[0].second).AsInteger();
    l.grupoConsumidorFinal = qryEstados.FieldByName(kNcmGrupoColunas[1].second).AsInteger();
    l.grupoDevolucao = qryEstados.FieldByName(kNcmGrupoColunas[2].second).AsInteger();
    return l;
}

void TFCadClassif_Fiscal::btPadraoClick() {
    if (!qryEstados.Active() || qryEstados.IsEmpty()) return;
    // An open edit is stored first so that the copy includes it. copiandoPadrao_ is still false,
    // so this post is committed on its own and survives a rollback of the copy.
    if (qryEstados.State() != db::DataSetState::Browse) qryEstados.Post();
    QVector<ncm::LinhaEstado> linhas;
    for (qryEstados.First(); !qryEstados.Eof(); qryEstados.Next())
        linhas << linhaAtual();
    // The query sorts by ESTADO, so the first item is the alphabetically first state; AC, for
    // instance, comes before SP.
    ncm::copiaPrimeira(linhas);
    // Turns a key of 0 or less back into null, matching how the cell lists read "no group".
    auto grupo = [](int chave) { return chave > 0 ? QVariant(chave) : QVariant(); };
    // Every row is written before one commit: a failure leaves the rows as they were.
    copiandoPadrao_ = true;
    try {
        // The index keeps step with the rows because both passes walk the same open result and no
        // column written here takes part in its order.
        int i = 0;
        for (qryEstados.First(); !qryEstados.Eof(); qryEstados.Next(), ++i) {
            const ncm::LinhaEstado& l = linhas[i];
            // A row that already equals its target is not posted again.
            if (linhaAtual() == l) continue;
            qryEstados.Edit();
            qryEstados.FieldByName("ST").setValue(l.st);
            qryEstados.FieldByName("ALIQUOTA_ICMS_INTERNO_DESTINO").setAsMoney(l.aliquota);
            qryEstados.FieldByName("IVA_N19").setAsMoney(l.iva);
            qryEstados.FieldByName(kNcmGrupoColunas[0].second).setValue(grupo(l.grupoDistribuidor));
            qryEstados.FieldByName(kNcmGrupoColunas[1].second).setValue(grupo(l.grupoConsumidorFinal));
            qryEstados.FieldByName(kNcmGrupoColunas[2].second).setValue(grupo(l.grupoDevolucao));
            qryEstados.Post();
        }
        copiandoPadrao_ = false;
        ibtTabela.CommitRetaining();
    } catch (...) {
        copiandoPadrao_ = false;
        // The order matters: leEstados posts a row that is still in edit, which would bring the
        // failed change back after the rollback. The reread is needed because the query still
        // holds the values that were undone.
        if (qryEstados.State() != db::DataSetState::Browse) qryEstados.Cancel();
        ibtTabela.RollbackRetaining();
        leEstados();
        qryEstados.First();
        throw;
    }
    // The descriptions come from the select, so the copied groups become visible only after a
    // reread.
    leEstados();
    qryEstados.First();
}
