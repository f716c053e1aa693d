/*
 * Edits one overtime entry of TBL_BANCOHORAS, tied to a pay record through CH_COD_FUNC_PGT. The
 * constructor binds the boxes to qryTabela and listens to its signals, so that mostraNome
 * refreshes the professional's name when the row or that key changes. If the opener has set
 * Cod_Func_Pgt before the form is shown, FormShow and acIncluirExecute write that key into a row
 * being inserted and switch off the buttons that would change it. A save passes through
 * qryTabelaBeforePost, which refuses missing required fields and invalid times.
 */
#include "CadBancoHorasU.h"

#include "CaixasLeitura.h"
#include "Clock.h"
#include "DbComboBox.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbError.h"
#include "DbMemo.h"
#include "Field.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "HoraTrabalhoInput.h"
#include "LookupFieldU.h"
#include "ModuloU.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
// An invalid or null variant, empty text and "0" all count as no key. The "0" case is what makes
// the default Cod_Func_Pgt of 0 mean that no pay record is imposed.
bool semChave(const QVariant& v) {
    return !v.isValid() || v.isNull() || v.toString().isEmpty() || v.toString() == "0";
}
} // namespace

const EditorSpec& TFCadBancoHoras::Spec() {
    static const EditorSpec spec{"Cadastro de Banco de Horas",
                                 205,
                                 "select DT_CADASTRO, COD_BANCOHORAS, CH_COD_FUNC_PGT, QTD_HORAS_EXTRA_NORM, "
                                 "QTD_HORAS_EXTRA_FORA, OBS, DT_HORA_EXTRA, PERIODO, HR_INI, HR_FIM\n"
                                 "from tbl_bancohoras\nWhere Cod_bancohoras = :cod",
                                 "TBL_BANCOHORAS",
                                 "COD_BANCOHORAS",
                                 ""};
    return spec;
}

TFCadBancoHoras::TFCadBancoHoras() {
    applySpec(Spec());
    FieldGrid grid(Panel2, &qryTabela);
    auto* codigo = grid.field("Código", "COD_BANCOHORAS");
    edDtCadastro = grid.beside("Dt. Cadastro", "DT_CADASTRO");
    caixasSoLeitura({codigo, edDtCadastro});
    lkProfissional = grid.add("Nome Profissional", new TLookupField(Panel2));
    lkProfissional->setObjectName("lkProfissional");
    lkProfissional->bind(&qryTabela, "CH_COD_FUNC_PGT");
    lkProfissional->edLookup->setMinimumWidth(lkProfissional->edLookup->fontMetrics().averageCharWidth() *
                                              40);
    // The search matches NOME_FANTASIA, the same column mostraNome displays, so the text found and
    // the text shown afterwards agree. The aliases Codigo and Nome are the names that Colunas,
    // CampoChave and CampoLocalizar refer to and must change together with them.
    lkProfissional->SqlPesquisa = "Select F.COD_FUNC_PGT AS Codigo, C.Nome_FANTASIA AS Nome\r"
                                  "FROM TBL_FUNC_PGT F\r"
                                  "INNER JOIN TBL_CLIENTE C ON (C.CODIGO=F.CH_COD_CLIENTE)\r"
                                  "WHERE C.Nome_FANTASIA LIKE %1\rORDER BY C.Nome_FANTASIA";
    lkProfissional->Colunas = "Codigo;Nome";
    lkProfissional->CampoChave = "CODIGO";
    lkProfissional->CampoLocalizar = "Nome";
    lkProfissional->TituloPesquisa = "Profissionais Selecionados";
    lkProfissional->Rotulo = "Nome Profissional";
    lkProfissional->ClasseEditor = "TFCadFuncPgt";
    lkProfissional->sbNovo->setToolTip("Novo Profissional");
    lkProfissional->sbPesquisa->setToolTip("FILTRAR");
    // A yes goes through incluiEditaProfissional, so the name and the focus are handled as for the
    // buttons. Any other answer empties the lookup and returns the cursor to it.
    lkProfissional->NaoEncontrado = [this] {
        const QString L = lkProfissional->Rotulo;
        if (Confirma(L + " não encontrado(a)! Para incluir um(a) novo(a) " + L + " clique em sim !!!\r" +
                     "Caso deseje selecionar um(a) " + L +
                     " já cadastrado(a) clique em não e clique no botão (filtro) ao lado do campo " + L +
                     " !!!") == Answer::Sim) {
            incluiEditaProfissional();
        } else {
            lkProfissional->Limpar();
            lkProfissional->edLookup->setFocus();
        }
    };
    btnAbrirProfissional = grid.add("", new QPushButton("Abrir Cad. Profissional", Panel2), true);
    btnAbrirProfissional->setObjectName("btnAbrirProfissional");
    btnAbrirProfissional->setFocusPolicy(Qt::NoFocus);
    edDtHoraExtra = grid.field<ui::DbDateEdit>("Dt. Hora Extra", "DT_HORA_EXTRA");
    cbPeriodo = grid.beside<ui::DbComboBox>("Período", "PERIODO");
    cbPeriodo->setChoices({"Matutino", "Vespertino", "Noturno"});
    edHrIni = grid.field<HoraTrabalhoInput>("Hr. Inicial", "HR_INI");
    edHrFim = grid.beside<HoraTrabalhoInput>("Hr. Final", "HR_FIM");
    edQtdNormal = grid.field<ui::DbCurrencyEdit>("Qtd. Horas Extra (Normal)", "QTD_HORAS_EXTRA_NORM");
    edQtdFora = grid.beside<ui::DbCurrencyEdit>("Qtd. Horas Extra (Fora)", "QTD_HORAS_EXTRA_FORA");
    auto* obs = grid.field<ui::DbMemo>("Obs.", "OBS");
    obs->setMaximumHeight(obs->fontMetrics().height() * 4 + 8);
    field("CH_COD_FUNC_PGT").DisplayLabel = "Nome Profissional";
    // PERIODO and OBS are left out of this list, so an entry may be saved without them.
    for (const char* required : {"CH_COD_FUNC_PGT", "QTD_HORAS_EXTRA_NORM", "QTD_HORAS_EXTRA_FORA",
                                 "DT_HORA_EXTRA", "HR_INI", "HR_FIM"})
        field(required).Required = true;

    // F2 and "Novo Profissional" run the same include/edit as "Abrir Cad. Profissional".
    disconnect(lkProfissional->sbNovo, nullptr, lkProfissional, nullptr);
    connect(lkProfissional->sbNovo, &QToolButton::clicked, this,
            [this] { runGuarded([this] { incluiEditaProfissional(); }); });
    connect(btnAbrirProfissional, &QPushButton::clicked, this,
            [this] { runGuarded([this] { incluiEditaProfissional(); }); });
    // The name lives in TBL_CLIENTE, two tables away from the bound key, so it has to be fetched
    // again on a reopened query, on a move to another row and on a change of the key itself.
    connect(&qryTabela, &db::Query::rowsReset, this, [this] { runGuarded([this] { mostraNome(); }); });
    connect(&qryTabela, &db::Query::currentChanged, this, [this] { runGuarded([this] { mostraNome(); }); });
    connect(&qryTabela, &db::Query::fieldChanged, this, [this](int index) {
        if (qryTabela.Fields(index).FieldName() == "CH_COD_FUNC_PGT") runGuarded([this] { mostraNome(); });
    });
}

bool TFCadBancoHoras::fixo() const {
    return !semChave(Cod_Func_Pgt);
}

// The order matters: the buttons are first enabled according to whether the editor is registered,
// and aplicaProfissionalFixo then turns them off for a preset pay record. The other way round they
// would be enabled again.
void TFCadBancoHoras::FormShow() {
    TFCadModelo::FormShow();
    if (PanelBtn1) PanelBtn1->setVisible(Qry_Navegacao != nullptr && Qry_Navegacao != &qryTabela);
    const bool editor = FormRegistry::has(lkProfissional->ClasseEditor);
    lkProfissional->sbNovo->setEnabled(editor);
    btnAbrirProfissional->setEnabled(editor);
    if (fixo()) aplicaProfissionalFixo();
    mostraNome();
}

// A further entry included from the same window starts without the preset key, so it is applied
// again here. The isEditing test skips this when the inherited step did not leave the form in
// edit.
void TFCadBancoHoras::acIncluirExecute() {
    TFCadModelo::acIncluirExecute();
    if (fixo() && isEditing()) aplicaProfissionalFixo();
}

// The key is written only into a row being inserted; an existing entry keeps the pay record it was
// stored with, though its buttons are still disabled.
void TFCadBancoHoras::aplicaProfissionalFixo() {
    if (qryTabela.Active() && qryTabela.State() == db::DataSetState::Insert)
        qryTabela.FieldByName("CH_COD_FUNC_PGT").setValue(Cod_Func_Pgt);
    lkProfissional->sbNovo->setEnabled(false);
    btnAbrirProfissional->setEnabled(false);
    edDtHoraExtra->setFocus();
}

// The registration date is stamped only while the row has no key yet, so a key already present
// leaves DT_CADASTRO alone.
void TFCadBancoHoras::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    if (semChave(keyField().Value())) qryTabela.FieldByName("DT_CADASTRO").setAsDateTime(os::Clock::now());
}

// Required fields are checked before the times, and the first invalid time gets the focus before
// the abort stops the post.
void TFCadBancoHoras::qryTabelaBeforePost() {
    commitRetaining();
    checkRequiredFields();
    for (HoraTrabalhoInput* h : {edHrIni, edHrFim})
        if (h->textoInvalido()) {
            Mensagem("Hora inválida!", MessageKind::Alerta);
            h->setFocus();
            db::Abort();
        }
}

// Without a key, or with an inactive query, the name is cleared and nothing is read. A key that
// matches no row also leaves the box empty, so the name of an earlier record can't remain on
// screen.
void TFCadBancoHoras::mostraNome() {
    const QVariant key = qryTabela.Active() ? qryTabela.FieldByName("CH_COD_FUNC_PGT").Value() : QVariant();
    if (semChave(key)) {
        lkProfissional->edLookup->clear();
        return;
    }
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL("select f.cod_func_pgt,c.nome_fantasia\nfrom tbl_func_pgt f\n"
             "inner join tbl_cliente c on (c.codigo=f.ch_cod_cliente)\nwhere f.cod_func_pgt = :cod");
    q.ParamByName("cod").setValue(key);
    q.Open();
    lkProfissional->edLookup->setText(q.IsEmpty() ? QString() : q.FieldByName("NOME_FANTASIA").AsString());
}

void TFCadBancoHoras::incluiEditaProfissional() {
    // Whether the key was empty has to be noted before IncluiEdita, which may fill it. The cursor
    // moves on to the date only when a professional was gained here, not after editing one already
    // chosen.
    const bool novo =
        semChave(qryTabela.Active() ? qryTabela.FieldByName("CH_COD_FUNC_PGT").Value() : QVariant());
    lkProfissional->IncluiEdita();
    mostraNome();
    if (novo && !semChave(qryTabela.FieldByName("CH_COD_FUNC_PGT").Value())) edDtHoraExtra->setFocus();
}
