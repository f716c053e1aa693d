/*
 * Edits a professional's pay record in TBL_FUNC_PGT over five tabs, with boxes bound to qryTabela.
 * The constructor builds the tabs and then connects the query's signals: recordShown brings the
 * whole window in line with a new row, while a single field change refreshes just the part that
 * depends on it. Button actions put their results into the row being edited, and the save goes
 * through qryTabelaBeforePost. Actions that need the stored record, such as Calcula and the ones
 * opening other windows, save first and read the row again, because the database also maintains
 * some of its columns.
 */
#include "CadFuncPgtU.h"

#include "CaixasLeitura.h"
#include "CalculoPgtU.h"
#include "Clock.h"
#include "DbCheckBox.h"
#include "DbComboBox.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbError.h"
#include "DbIntegerEdit.h"
#include "DbMaskEdit.h"
#include "DbMemo.h"
#include "Field.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "HoraTrabalhoInput.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "NotFoundNotice.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The 26 state abbreviations plus DF, shared by the UF and DRT combos. The callers pass no
// separate stored values with it.
const QStringList& estados() {
    static const QStringList list = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                                     "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                                     "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
    return list;
}

// Invalid, null, empty text and "0" are all treated as no key, so a foreign key of 0 clears its
// lookup text just as a null one does.
bool chaveVazia(const QVariant& v) {
    return !v.isValid() || v.isNull() || v.toString().isEmpty() || v.toString() == "0";
}

// Enabled with the window colour, or disabled and painted silver.
void habilita(QWidget* w, bool on) {
    w->setEnabled(on);
    // Starting from the widget's own palette changes just the Base role and leaves its other
    // colours as they were.
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, on ? QColor(Qt::white) : QColor(192, 192, 192));
    w->setPalette(pal);
}

// Items and values pair by position: "Solteiro(a)" goes with "S" and "Casado(a)" with "C". Lists
// whose text needs no code pass an empty values list. The last argument chooses between a new line
// of the grid and the current one.
ui::DbComboBox* lista(FieldGrid& grid, const QString& label, const QString& field, const QStringList& items,
                      const QStringList& values, bool beside) {
    auto* c = beside ? grid.beside<ui::DbComboBox>(label, field) : grid.field<ui::DbComboBox>(label, field);
    c->setChoices(items, values);
    return c;
}

// With Qt::NoFocus a click leaves the cursor where it was, so the box being typed in gets no
// focus-out event from the click.
QPushButton* botao(const QString& caption, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// The select takes all columns because the form binds to a great many of them, including the 42
// time columns whose names are built at run time by campoHorario.
const EditorSpec& TFCadFuncPgt::Spec() {
    static const EditorSpec spec{"Cadastro de Profissional Pgt.",
                                 204,
                                 "select * from tbl_func_pgt\nWhere Cod_func_pgt = :cod",
                                 "TBL_FUNC_PGT",
                                 "COD_FUNC_PGT",
                                 "GEN_COD_FUNC_PGT"};
    return spec;
}

// These are the endings of the time columns, so their spelling must match the table. The position
// is the day number used throughout the form, 0 for Monday to 6 for Sunday, and Repetir relies on
// that order.
const QStringList& TFCadFuncPgt::Dias() {
    static const QStringList dias = {"SEG", "TERC", "QUART", "QUINT", "SEXT", "SAB", "DOM"};
    return dias;
}

// The period is counted from 0 but the column from 1: day 0, period 0, start gives
// HR_INI1_TRAB_SEG, and day 6, period 2, end gives HR_FIM3_TRAB_DOM. The day must lie within 0 to
// 6, since it indexes Dias directly.
QString TFCadFuncPgt::campoHorario(int dia, int periodo, bool fim) {
    return QString("HR_%1%2_TRAB_%3").arg(fim ? "FIM" : "INI").arg(periodo + 1).arg(Dias().at(dia));
}

TFCadFuncPgt::TFCadFuncPgt() : qryContato(&Modulo->Conect, &ibtTabela) {
    applySpec(Spec());
    // The left join keeps a contact that has no bank; an inner join would return no row and blank
    // all the contact boxes.
    qryContato.setSQL("Select M.NOME, M.FONE1, M.FONE2, M.FONE3, M.ENDERECO, M.BAIRRO, M.CIDADE, M.ESTADO, "
                      "M.RG, M.CPF, M.EMAIL, A.NOME AS BANCO, M.AGENCIA1, M.N_CONTA1\n"
                      "FROM TBL_CLIENTE M\n"
                      "LEFT JOIN TBL_AGENBANC A ON (A.COD_AGENBANC = M.CH_COD_AGENBANC1)\n"
                      "where M.CODIGO = :cod");

    auto* body = new QVBoxLayout(Panel2);
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName("PageControl1");
    body->addWidget(PageControl1);
    auto page = [this](const QString& caption) {
        auto* w = new QWidget;
        PageControl1->addTab(w, caption);
        return w;
    };
    // The order of these calls sets the tab indexes. qryTabelaBeforePost switches to index 3 to
    // show an invalid time, so the schedule tab must stay fourth or that number must change too.
    buildDadosPessoais(page("Dados Pessoais"));
    buildCarteira(page("Carteira de Trabalho"));
    buildRemuneracao(page("Remuneração"));
    buildHorario(page("Horário de Trabalho"));
    buildBancoHoras(page("Banco de Horas /Horas de Trabalho"));

    field("CH_COD_CLIENTE").Required = true;
    field("CH_COD_CLIENTE").DisplayLabel = "Nome Profissional";
    field("CH_COD_CARGO").Required = true;
    field("CH_COD_CARGO").DisplayLabel = "Cargo";
    field("CH_COD_DEPARTAMENTO").Required = true;
    field("CH_COD_DEPARTAMENTO").DisplayLabel = "Departamento";

    // Connected after the tabs are built, because the handlers use the panels, check boxes and
    // lookups created there.
    connect(&qryTabela, &db::Query::rowsReset, this, [this] { runGuarded([this] { recordShown(); }); });
    connect(&qryTabela, &db::Query::currentChanged, this, [this] { runGuarded([this] { recordShown(); }); });
    // Only the fields that steer other parts of the window matter here: the active flag, the
    // contact key and the three component flags. Writes to quantities, unit values or totals match
    // none of these names.
    connect(&qryTabela, &db::Query::fieldChanged, this, [this](int index) {
        const QString name = qryTabela.Fields(index).FieldName();
        runGuarded([this, name] {
            if (name == "FUNC_ATIVO") aplicaAtivo();
            if (name == "CH_COD_CLIENTE") mostraContato();
            for (Componente* c : {&salario, &transporte, &refeicao})
                if (name == c->flag) aplicaComponente(*c);
        });
    });
}

// The left side mixes two sources: the contact boxes are filled by mostraContato from TBL_CLIENTE,
// while the fields under "Dados Pessoais" are bound to the pay record itself. The right side holds
// bound fields only.
void TFCadFuncPgt::buildDadosPessoais(QWidget* p) {
    auto* row = new QHBoxLayout(p);
    auto* left = new QWidget(p);
    auto* right = new QWidget(p);
    row->addWidget(left, 3);
    row->addWidget(right, 2);
    FieldGrid grid(left, &qryTabela);
    lkProfissional = grid.add("Nome Profissional", new TLookupField(left));
    lkProfissional->setObjectName("lkProfissional");
    lkProfissional->bind(&qryTabela, "CH_COD_CLIENTE");
    lkProfissional->SqlPesquisa =
        "Select M.CODIGO as Codigo, M.NOME AS Nome, M.NOME_FANTASIA AS Nome_Fantasia\r"
        "FROM TBL_CLIENTE M\rWHERE M.Nome LIKE %1\rORDER BY M.Nome";
    lkProfissional->Colunas = "Codigo;Nome;Nome_Fantasia";
    lkProfissional->CampoChave = "CODIGO";
    lkProfissional->CampoLocalizar = "Nome";
    lkProfissional->TituloPesquisa = "Profissionais Selecionados";
    lkProfissional->Rotulo = "Nome Profissional";
    lkProfissional->TabelaDescricao = "TBL_CLIENTE";
    lkProfissional->CampoDescricao = "NOME";
    lkProfissional->ClasseEditor = "TFCadCliente";
    lkProfissional->sbNovo->setToolTip("Novo Contato");
    lkProfissional->sbPesquisa->setToolTip("FILTRAR");
    // Yes opens the contact editor through IncluiEdita; any other answer empties the lookup, so
    // text that matched nobody does not stay there.
    lkProfissional->NaoEncontrado = [this] {
        const QString L = lkProfissional->Rotulo;
        if (Confirma(L + " não encontrado(a)! Para incluir um(a) novo(a) " + L + " clique em sim !!!\r" +
                     "Caso deseje selecionar um(a) " + L +
                     " já cadastrado(a) clique em não e clique no botão (filtro) ao lado do campo " + L +
                     " !!!") == Answer::Sim) {
            lkProfissional->IncluiEdita();
        } else {
            lkProfissional->Limpar();
            lkProfissional->edLookup->setFocus();
        }
    };
    edFones = caixaInformativa(grid, "Fones", "edFones", false);
    edEndereco = caixaInformativa(grid, "Endereço", "edEndereco", false);
    edBairro = caixaInformativa(grid, "Bairro", "edBairro", false);
    edCidade = caixaInformativa(grid, "Cidade", "edCidade", true);
    edEstado = caixaInformativa(grid, "UF", "edEstado", true);
    edRG = caixaInformativa(grid, "RG", "edRG", false);
    edCPF = caixaInformativa(grid, "CPF", "edCPF", true);
    edEmail = caixaInformativa(grid, "E-mail", "edEmail", false);
    edBanco = caixaInformativa(grid, "Banco", "edBanco", false);
    edAgencia = caixaInformativa(grid, "Agência", "edAgencia", true);
    edConta = caixaInformativa(grid, "Conta", "edConta", true);
    grid.section("Dados Pessoais");
    grid.field("Local Nasc.", "LOCAL_NASC");
    lista(grid, "UF Nasc.", "ESTADO_NASC", estados(), {}, true);
    grid.field<ui::DbDateEdit>("Dt. Nasc.", "DATA_NASC");
    lista(grid, "Estado Civil", "ESTADO_CIVIL", {"Solteiro(a)", "Casado(a)"}, {"S", "C"}, true);
    lista(grid, "Tipo Sanguíneo", "TIPO_SANGUINEO", {"A+", "A-", "B+", "B-", "O+", "O-", "AB+", "AB-"}, {},
          true);
    grid.field("Filiação Mãe", "FILIACAO_MAE");
    grid.field("Filiação Pai", "FILIACAO_PAI");
    grid.field("Alergico(a)", "ALERGIA");

    FieldGrid g2(right, &qryTabela);
    g2.section("Estrangeiro");
    g2.field<ui::DbDateEdit>("Dt. Chegada Brasil", "EST_CHEG_BRASIL_DT");
    g2.field("RG", "EST_RG");
    g2.field("Cidade Exp.", "EST_EXP_CIDADE");
    lista(g2, "UF", "EST_ESTADO", estados(), {}, true);
    auto* obs = g2.field<ui::DbMemo>("Obs.", "EST_OBS");
    obs->setMaximumHeight(obs->fontMetrics().height() * 3 + 8);
    // The number sits in different places in the column names: for 1 they are CONTATO1_NOME and
    // CONTATO1_END, but FONE1_CONTATO for the telephone.
    for (int n : {1, 2}) {
        const QString k = QString::number(n);
        g2.section("Contato " + k);
        g2.field("Nome", "CONTATO" + k + "_NOME");
        auto* fone = g2.field<ui::DbMaskEdit>("Fone", "FONE" + k + "_CONTATO");
        fone->setEditMask("(99) 9999-9999;1;_");
        g2.field("Endereço", "CONTATO" + k + "_END");
        g2.field("Bairro", "CONTATO" + k + "_BAIRRO");
        g2.field("Cidade", "CONTATO" + k + "_CIDADE");
        lista(g2, "UF", "CONTATO" + k + "_UF", estados(), {}, true);
    }
}

void TFCadFuncPgt::buildCarteira(QWidget* p) {
    auto* l = new QVBoxLayout(p);
    auto* top = new QWidget(p);
    l->addWidget(top);
    l->addStretch();
    FieldGrid grid(top, &qryTabela);
    // The label does several jobs: it is the caption, part of the object name, the SQL alias of
    // DESCRICAO and the column searched. It must therefore be usable as an SQL name, without
    // spaces. For "Cargo" the search selects C.COD_CARGO and C.DESCRICAO AS Cargo from TBL_CARGO.
    auto lookup = [&](const QString& label, const QString& campo, const QString& tabela, const QString& chave,
                      const QString& titulo) {
        auto* lk = grid.add(label, new TLookupField(top));
        lk->setObjectName("lk" + label);
        lk->bind(&qryTabela, campo);
        lk->SqlPesquisa = "Select C." + chave + ", C.DESCRICAO AS " + label + "\rFROM " + tabela +
                          " C\rWHERE C.DESCRICAO LIKE %1\rORDER BY C.DESCRICAO";
        lk->Colunas = label;
        lk->CampoChave = chave;
        lk->CampoLocalizar = label;
        lk->TituloPesquisa = titulo;
        lk->Rotulo = label;
        lk->TabelaDescricao = tabela;
        lk->CampoDescricao = "DESCRICAO";
        lk->CampoChaveDescricao = chave;
        lk->sbPesquisa->setToolTip("FILTRAR");
        // Job titles and departments can't be created from here, which is why text that isn't
        // found brings a notice and an empty box instead of an offer to include it.
        lk->sbNovo->hide();
        // The pointer is captured by value because this handler runs long after the local variable
        // has gone out of scope.
        lk->NaoEncontrado = [lk] {
            Aviso_Nao_Localizado(lk->Rotulo, true);
            lk->Limpar();
            lk->edLookup->setFocus();
        };
        return lk;
    };
    lkCargo = lookup("Cargo", "CH_COD_CARGO", "TBL_CARGO", "COD_CARGO", "Cargos Selecionados");
    lkDepartamento = lookup("Departamento", "CH_COD_DEPARTAMENTO", "TBL_DEPARTAMENTO", "COD_DEPARTAMENTO",
                            "Departamentos Selecionados");
    grid.field<ui::DbDateEdit>("Dt. Admissão", "DT_ADMISSAO");
    cbFuncAtivo = grid.beside<ui::DbCheckBox>("", "FUNC_ATIVO");
    cbFuncAtivo->setText("Func. Ativo.");
    edDtDemissao = grid.field<ui::DbDateEdit>("Dt. Saída", "DT_DEMISSAO");
    edDispensa = grid.beside("Com. Dispensa CD Num.", "DISPENSA_CD_N");
    grid.section("Carteira de Trabalho");
    grid.field("Num.", "NUM_TRAB");
    grid.beside("Série", "SERIE_TRAB");
    grid.field<ui::DbDateEdit>("Dt. Emissão", "DT_EMISSAO_TRAB");
    lista(grid, "DRT", "DRT_TRAB", estados(), {}, true);
    grid.field("CBO Num.", "CBO_N_TRAB");
    grid.beside("Fls./Ficha.", "FLS_FICHA_TRAB");
}

// The click handler keeps a reference to c, so the component must live as long as the form. The
// three passed in are members; a temporary would leave the handler with a dangling reference.
void TFCadFuncPgt::setUpComponente(Componente& c, QWidget* p, const QString& titulo, bool quantidadeInteira) {
    c.painel = new QGroupBox(titulo, p);
    c.painel->setObjectName("pn" + c.flag);
    auto* g = new QGridLayout(c.painel);
    auto bound = [this, &c](auto* w, const QString& campo) {
        w->setObjectName(campo);
        w->setParent(c.painel);
        w->bind(&qryTabela, campo);
        return w;
    };
    // The two branches create different classes, and the cast gives the conditional a common type.
    // Vouchers are counted in whole units, while the salary quantity uses the currency box and so
    // may have a fraction.
    c.edQuantidade = quantidadeInteira ? static_cast<ui::DbEdit*>(bound(new ui::DbIntegerEdit, c.quantidade))
                                       : bound(new ui::DbCurrencyEdit, c.quantidade);
    c.edUnitario = bound(new ui::DbCurrencyEdit, c.unitario);
    c.edTotal = bound(new ui::DbCurrencyEdit, c.total);
    c.btnCalcula = botao("Calcula", "btnCalcula" + c.flag, c.painel);
    g->addWidget(new QLabel(c.quantidade == "QTD_SALARIO" ? "Qtd. Salário" : "Qtd.", c.painel), 0, 0);
    g->addWidget(new QLabel(c.unitario == "VL_UNIT_SALARIO" ? "Vl. Salário Mínimo (R$)" : "Vl. Unitário (R$)",
                            c.painel),
                 0, 1);
    g->addWidget(new QLabel(c.total == "VL_SALARIO" ? "Vl. Total Salário (R$)" : "Vl. Total (R$)", c.painel),
                 0, 2);
    g->addWidget(c.edQuantidade, 1, 0);
    g->addWidget(c.edUnitario, 1, 1);
    g->addWidget(c.edTotal, 1, 2);
    g->addWidget(c.btnCalcula, 1, 3);
    connect(c.btnCalcula, &QPushButton::clicked, this,
            [this, &c] { runGuarded([this, &c] { Calcula(c); }); });
}

void TFCadFuncPgt::buildRemuneracao(QWidget* p) {
    auto* l = new QVBoxLayout(p);
    // The strings are, in order, the flag, the automatic-calculation flag, the quantity, the unit
    // value, the total and the column read from TBL_CONF_FUNCPGT. These assignments replace the
    // whole structure, so they must come before the widgets are created or their pointers would be
    // lost. For the two allowances the unit column has the same name in both tables.
    salario = {"SALARIO", "CALC_AUTOM_SALARIO", "QTD_SALARIO", "VL_UNIT_SALARIO", "VL_SALARIO", "VL_SAL_MIN"};
    transporte = {"TRANSPORTE",         "CALC_AUTOM_TRANSPORTE", "QTD_VALE_TRANSP",
                  "VL_UNIT_TRANSPORTE", "VL_TRANSPORTE",         "VL_UNIT_TRANSPORTE"};
    refeicao = {"REFEICAO",         "CALC_AUTOM_REFEICAO", "QTD_VALE_REFEICAO",
                "VL_UNIT_REFEICAO", "VL_REFEICAO",         "VL_UNIT_REFEICAO"};
    struct Texto {
        Componente* c;
        const char *flag, *automatico, *painel;
        bool inteira;
    };
    const Texto textos[] = {
        {&salario, "Salário?", "Cálculo Automático Salário?", "Vl. Remuneração", false},
        {&transporte, "Ajuda Transporte?", "Cálculo Automático de Ajuda Transporte?", "Ajuda Transporte",
         true},
        {&refeicao, "Ajuda Refeição?", "Cálculo Automático de Ajuda Refeição?", "Ajuda Refeição", true},
    };
    for (const Texto& t : textos) {
        auto* checks = new QHBoxLayout;
        t.c->cbFlag = new ui::DbCheckBox(t.flag, p);
        t.c->cbFlag->setObjectName(t.c->flag);
        t.c->cbFlag->bind(&qryTabela, t.c->flag);
        t.c->cbAutomatico = new ui::DbCheckBox(t.automatico, p);
        t.c->cbAutomatico->setObjectName(t.c->automatico);
        t.c->cbAutomatico->bind(&qryTabela, t.c->automatico);
        // Both check boxes stand outside the component's panel. The flag must remain clickable
        // while the panel is disabled, since ticking it is what enables the panel.
        checks->addWidget(t.c->cbFlag);
        checks->addWidget(t.c->cbAutomatico);
        checks->addStretch();
        l->addLayout(checks);
        setUpComponente(*t.c, p, t.painel, t.inteira);
        l->addWidget(t.c->painel);
        field(t.c->flag).DisplayLabel = t.flag;
    }
    auto* comissao = new ui::DbCheckBox("Comissão?", p);
    comissao->setObjectName("COMISSAO");
    comissao->bind(&qryTabela, "COMISSAO");
    l->addWidget(comissao);
    l->addStretch();
}

void TFCadFuncPgt::buildHorario(QWidget* p) {
    auto* l = new QVBoxLayout(p);
    auto* g = new QGridLayout;
    l->addLayout(g);
    const QStringList nomes = {"Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado", "Domingo"};
    for (int per = 0; per < 3; ++per) {
        g->addWidget(new QLabel(QString("Entrada %1").arg(per + 1), p), 0, 1 + per * 2);
        g->addWidget(new QLabel(QString("Saída %1").arg(per + 1), p), 0, 2 + per * 2);
    }
    for (int dia = 0; dia < 7; ++dia) {
        g->addWidget(new QLabel(nomes.at(dia), p), dia + 1, 0);
        for (int i = 0; i < 6; ++i) {
            auto* h = new HoraTrabalhoInput(p);
            // The six boxes of a day alternate start and end, so i / 2 is the period and i % 2
            // tells the end. With i = 3 this is the end of period 1, column HR_FIM2, placed in
            // grid column 4 under "Saída 2".
            const QString campo = campoHorario(dia, i / 2, i % 2 == 1);
            h->setObjectName(campo);
            h->bind(&qryTabela, campo);
            // Kept so that qryTabelaBeforePost can check the text of all 42 boxes, not just the
            // values already passed to the fields.
            horarios[dia][i] = h;
            g->addWidget(h, dia + 1, 1 + i);
        }
        btnLimpar[dia] = botao("Limpar Campos", "btnLimpar" + Dias().at(dia), p);
        g->addWidget(btnLimpar[dia], dia + 1, 7);
        connect(btnLimpar[dia], &QPushButton::clicked, this,
                [this, dia] { runGuarded([this, dia] { LimparDia(dia); }); });
    }
    auto* repetir = new QHBoxLayout;
    btnRepetirTodos = botao("Repetir Todos", "btnRepetirTodos", p);
    btnRepetirMenosDomingo = botao("Repetir para (Menos Domingo)", "btnRepetirMenosDomingo", p);
    btnRepetirMenosFimSemana = botao("Repetir para (Menos Fim de Semana)", "btnRepetirMenosFimSemana", p);
    // The number is the last day to fill, inclusive: 6 reaches Sunday, 5 stops at Saturday and 4
    // at Friday.
    const std::pair<QPushButton*, int> botoes[] = {
        {btnRepetirTodos, 6}, {btnRepetirMenosDomingo, 5}, {btnRepetirMenosFimSemana, 4}};
    for (const auto& [b, ultimo] : botoes) {
        repetir->addWidget(b);
        // The day is copied into u because C++17 does not let a lambda capture a structured
        // binding directly.
        connect(b, &QPushButton::clicked, this,
                [this, u = ultimo] { runGuarded([this, u] { Repetir(u); }); });
    }
    repetir->addStretch();
    l->addLayout(repetir);
    l->addStretch();
}

void TFCadFuncPgt::buildBancoHoras(QWidget* p) {
    auto* l = new QVBoxLayout(p);
    auto* top = new QWidget(p);
    l->addWidget(top);
    FieldGrid grid(top, &qryTabela);
    grid.section("Horas de Trabalho");
    auto* horas = grid.field("Horas Trab. Semana", "HORAS_TRAB_SEM");
    auto* minutos = grid.beside("Minutos", "MINUTOS_TRAB_SEM");
    caixasSoLeitura({horas, minutos});
    // The weekly hours and minutes above are read-only, and this button fills them from the
    // schedule. Changing a time does not recalculate them by itself.
    btnCalculoAutomatico = grid.add("", botao("Cálculo Automático", "btnCalculoAutomatico", top), true);
    connect(btnCalculoAutomatico, &QPushButton::clicked, this,
            [this] { runGuarded([this] { CalculaHorasSemana(); }); });
    grid.section("Banco de Horas");
    auto* extra = grid.field<ui::DbCheckBox>("", "HORA_EXTRA");
    extra->setText("Hora Extra?");
    grid.field<ui::DbCurrencyEdit>("Vl. Hora Extra (Normal) (R$)", "VL_HORA_EXTRA_NORM");
    grid.beside<ui::DbCurrencyEdit>("Vl. Hora Extra (Fora) (R$)", "VL_HORA_EXTRA_FORA");
    auto* norm = grid.field<ui::DbCurrencyEdit>("Qtd. Horas Extra (Normal)", "QTD_HORAS_EXTRA_NORM");
    auto* fora = grid.beside<ui::DbCurrencyEdit>("Qtd. Horas Extra (Fora)", "QTD_HORAS_EXTRA_FORA");
    // Kept by the database from the hour-bank entries.
    caixasSoLeitura({norm, fora});
    auto* botoes = new QHBoxLayout;
    btnInsereBancoHoras = botao("Insere Banco de Horas", "btnInsereBancoHoras", p);
    btnLocalizaBancoHoras = botao("Localiza Cadastros Banco de Horas", "btnLocalizaBancoHoras", p);
    btnConfiguracao = botao("Configuração de Valores para Calculo Automático", "btnConfiguracao", p);
    for (QPushButton* b : {btnInsereBancoHoras, btnLocalizaBancoHoras, btnConfiguracao})
        botoes->addWidget(b);
    botoes->addStretch();
    l->addLayout(botoes);
    l->addStretch();
    connect(btnInsereBancoHoras, &QPushButton::clicked, this,
            [this] { runGuarded([this] { AbreBancoHoras(false); }); });
    connect(btnLocalizaBancoHoras, &QPushButton::clicked, this,
            [this] { runGuarded([this] { AbreBancoHoras(true); }); });
    connect(btnConfiguracao, &QPushButton::clicked, this,
            [this] { runGuarded([this] { AbreConfiguracao(); }); });
}

void TFCadFuncPgt::FormShow() {
    TFCadModelo::FormShow();
    // Only the pay-record list walks its rows from here.
    if (PanelBtn1) PanelBtn1->setVisible(Qry_Navegacao != nullptr && Qry_Navegacao != &qryTabela);
    // A button whose target window is not registered is disabled, so it can't ask for a form that
    // does not exist.
    lkProfissional->sbNovo->setEnabled(FormRegistry::has(lkProfissional->ClasseEditor));
    btnInsereBancoHoras->setEnabled(FormRegistry::has("TFCadBancoHoras"));
    btnLocalizaBancoHoras->setEnabled(FormRegistry::has("TFLtBancoHoras"));
    btnConfiguracao->setEnabled(FormRegistry::has("TFRelConfFuncPGT"));
    PageControl1->setCurrentIndex(0);
    // Called explicitly so that the enabled boxes, colours and contact data fit the current row
    // when the window appears, without relying on a query signal arriving at that moment.
    recordShown();
}

// The defaults go only into a row without a key: active, zero amounts and quantities, and "N" for
// the options. With those flags at "N" the three pay components start disabled.
void TFCadFuncPgt::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    if (!chaveVazia(keyField().Value())) return;
    qryTabela.FieldByName("DT_CADASTRO").setAsDateTime(os::Clock::now());
    qryTabela.FieldByName("FUNC_ATIVO").setAsString("S");
    for (const char* zero : {"VL_SALARIO", "VL_TRANSPORTE", "VL_REFEICAO", "VL_UNIT_SALARIO",
                             "VL_UNIT_REFEICAO", "VL_UNIT_TRANSPORTE", "QTD_VALE_TRANSP", "QTD_VALE_REFEICAO",
                             "QTD_SALARIO", "VL_HORA_EXTRA_NORM", "VL_HORA_EXTRA_FORA"})
        qryTabela.FieldByName(zero).setAsInteger(0);
    for (const char* nao : {"CALC_AUTOM_SALARIO", "CALC_AUTOM_TRANSPORTE", "CALC_AUTOM_REFEICAO", "SALARIO",
                            "REFEICAO", "TRANSPORTE", "COMISSAO", "HORA_EXTRA"})
        qryTabela.FieldByName(nao).setAsString("N");
}

// The key is generated last, so a save refused for a missing field or an invalid time does not
// reach that step.
void TFCadFuncPgt::qryTabelaBeforePost() {
    commitRetaining();
    checkRequiredFields();
    // A time typed wrong and saved without leaving its box is refused, not replaced by the older value.
    for (const auto& dia : horarios)
        for (HoraTrabalhoInput* h : dia)
            if (h->textoInvalido()) {
                Mensagem("Hora inválida!", MessageKind::Alerta);
                // The tab is brought forward before the focus is set, because a box on a hidden
                // tab can't show the cursor.
                PageControl1->setCurrentIndex(3);
                h->setFocus();
                db::Abort();
            }
    generateKey();
}

// Brings everything that depends on the row up to date at once, for a reopened query, a change of
// row or the first display. It leaves early when the query is inactive, since the fields read
// below need an open one.
void TFCadFuncPgt::recordShown() {
    if (!qryTabela.Active()) return;
    aplicaAtivo();
    for (Componente* c : {&salario, &transporte, &refeicao})
        aplicaComponente(*c);
    // The typed text of a lookup is separate from the bound key, so the name from the previous
    // record is cleared when this row has no key.
    if (chaveVazia(qryTabela.FieldByName("CH_COD_CARGO").Value())) lkCargo->edLookup->clear();
    if (chaveVazia(qryTabela.FieldByName("CH_COD_DEPARTAMENTO").Value())) lkDepartamento->edLookup->clear();
    mostraContato();
}

// The leaving date and dismissal number open only for an exact "N". A null or empty flag counts as
// active and keeps them disabled.
void TFCadFuncPgt::aplicaAtivo() {
    const bool inativo = qryTabela.Active() && qryTabela.FieldByName("FUNC_ATIVO").AsString() == "N";
    habilita(edDtDemissao, inativo);
    habilita(edDispensa, inativo);
}

// Anything but "S" disables the component. Disabling the panel also blocks its "Calcula" button,
// but the automatic check box lies outside and needs its own call. The three boxes are set one by
// one as well, to get their silver colour.
void TFCadFuncPgt::aplicaComponente(Componente& c) {
    const bool on = qryTabela.Active() && qryTabela.FieldByName(c.flag).AsString() == "S";
    c.painel->setEnabled(on);
    c.cbAutomatico->setEnabled(on);
    for (QWidget* w : {static_cast<QWidget*>(c.edQuantidade), static_cast<QWidget*>(c.edUnitario),
                       static_cast<QWidget*>(c.edTotal)})
        habilita(w, on);
}

void TFCadFuncPgt::mostraContato() {
    // The order must match that of valores below, because the two lists are joined by index; a box
    // added to one needs its value at the same position in the other.
    const QList<QLineEdit*> caixas = {edFones, edEndereco, edBairro, edCidade,  edEstado, edRG,
                                      edCPF,   edEmail,    edBanco,  edAgencia, edConta};
    const QVariant chave = qryTabela.Active() ? qryTabela.FieldByName("CH_COD_CLIENTE").Value() : QVariant();
    if (chaveVazia(chave)) {
        for (QLineEdit* e : caixas)
            e->clear();
        return;
    }
    // The query is closed before the parameter changes so that Open runs it for the new contact.
    qryContato.Close();
    qryContato.ParamByName("cod").setValue(chave);
    qryContato.Open();
    auto txt = [this](const char* f) { return qryContato.FieldByName(f).AsString(); };
    // The three telephones share one box and the separators are written even for missing numbers:
    // "11", "22" and an empty third one give "11 // 22 // ".
    const QStringList valores = {txt("FONE1") + " // " + txt("FONE2") + " // " + txt("FONE3"),
                                 txt("ENDERECO"),
                                 txt("BAIRRO"),
                                 txt("CIDADE"),
                                 txt("ESTADO"),
                                 txt("RG"),
                                 txt("CPF"),
                                 txt("EMAIL"),
                                 txt("BANCO"),
                                 txt("AGENCIA1"),
                                 txt("N_CONTA1")};
    // A key with no matching contact blanks all the boxes, including the telephones, which would
    // otherwise show bare separators.
    const bool achou = !qryContato.IsEmpty();
    for (int i = 0; i < caixas.size(); ++i)
        caixas.at(i)->setText(achou ? valores.at(i) : QString());
    qryContato.Close();
}

// The key is read before Close, while the row is still available. Values not yet posted are lost
// by reopening, so the callers save first.
void TFCadFuncPgt::releRegistro() {
    const QVariant key = keyField().Value();
    qryTabela.Close();
    qryTabela.ParamByName(keyParameter).setValue(key);
    qryTabela.Open();
}

// When this returns, nothing typed is pending: either the form was not editing or the save
// succeeded. That is what lets callers read the key or reopen the row afterwards.
void TFCadFuncPgt::salva() {
    // through "Salvar", so the opener learns of the record and its key; a refused save ends the action
    if (!isEditing()) return;
    acSalvarExecute();
    if (isEditing()) db::Abort();
}

void TFCadFuncPgt::salvaERele() {
    salva();
    commitRetaining();
    releRegistro();
}

// The typed quantity and unit value are saved and read again before the calculation, so it works
// on the stored values. The second startEditing is needed because the save ended the edit; the
// results then stay in the row, unsaved, until the user saves.
void TFCadFuncPgt::Calcula(Componente& c) {
    startEditing();
    salvaERele();
    startEditing();
    db::Money configuracao;
    const bool automatico = qryTabela.FieldByName(c.automatico).AsString() == "S";
    // The configured value is looked up only for automatic calculation. If configuration row 1 is
    // missing, configuracao keeps its initial value and is passed on like that.
    if (automatico) {
        db::Query q(&Modulo->Conect, &ibtTabela);
        q.setSQL("select " + c.configuracao + " from TBL_CONF_FUNCPGT where COD_CONF_FUNCPGT = 1");
        q.Open();
        if (!q.IsEmpty()) configuracao = q.Fields(0).AsMoney();
    }
    const ComponentePgt r =
        Calcula_Componente(qryTabela.FieldByName(c.quantidade).AsMoney(),
                           qryTabela.FieldByName(c.unitario).AsMoney(), automatico, configuracao);
    // A typed unit value is replaced only in automatic mode, and the total is written only if the
    // component is switched on with "S".
    if (automatico) qryTabela.FieldByName(c.unitario).setAsMoney(r.unitario);
    if (qryTabela.FieldByName(c.flag).AsString() == "S") qryTabela.FieldByName(c.total).setAsMoney(r.total);
}

// Copies Monday's six times to days 1 up to ultimoDia; day 0 is the source and is not touched.
// With 5, Tuesday to Saturday are overwritten, 30 fields in all. Monday's empty times are not
// skipped, so they are copied over existing ones too.
void TFCadFuncPgt::Repetir(int ultimoDia) {
    startEditing();
    for (int dia = 1; dia <= ultimoDia; ++dia)
        for (int i = 0; i < 6; ++i) {
            const bool fim = i % 2 == 1;
            qryTabela.FieldByName(campoHorario(dia, i / 2, fim))
                .setValue(qryTabela.FieldByName(campoHorario(0, i / 2, fim)).Value());
        }
}

// Clears the fields to null instead of writing 00:00, which CalculaHorasSemana would take as a
// real time. The row stays in edit until it is saved.
void TFCadFuncPgt::LimparDia(int dia) {
    startEditing();
    for (int i = 0; i < 6; ++i)
        qryTabela.FieldByName(campoHorario(dia, i / 2, i % 2 == 1)).Clear();
}

// Hands over 21 periods, three for each of the seven days, with unused ones included. A null time
// becomes an invalid QTime, which keeps it distinct from midnight, a valid time. The result goes
// into the edited row and is not saved here.
void TFCadFuncPgt::CalculaHorasSemana() {
    startEditing();
    QList<PeriodoTrabalho> periodos;
    for (int dia = 0; dia < 7; ++dia)
        for (int per = 0; per < 3; ++per) {
            const db::Field& ini = qryTabela.FieldByName(campoHorario(dia, per, false));
            const db::Field& fim = qryTabela.FieldByName(campoHorario(dia, per, true));
            periodos << PeriodoTrabalho{ini.IsNull() ? QTime() : ini.AsTime(),
                                        fim.IsNull() ? QTime() : fim.AsTime()};
        }
    const TempoSemanal t = Tempo_Semanal(periodos);
    qryTabela.FieldByName("HORAS_TRAB_SEM").setAsString(t.horas);
    qryTabela.FieldByName("MINUTOS_TRAB_SEM").setAsString(t.minutos);
}

void TFCadFuncPgt::AbreBancoHoras(bool lista) {
    salva(); // a refused save opens nothing
    // Read after salva, because a new record gets its key during the save; read earlier, it could
    // be empty and the entries would belong to no pay record.
    const QVariant key = keyField().Value();
    TForm* f = FormRegistry::create(lista ? "TFLtBancoHoras" : "TFCadBancoHoras", this, [&](TForm* w) {
        // Set while the form is being created, before Abre_Form shows it, since the entry editor's
        // FormShow already decides by this property whether the pay record is fixed. Inclusao goes
        // to the editor alone, not to the list.
        w->setProperty("Cod_Func_Pgt", key);
        if (!lista) w->setProperty("Inclusao", true);
    });
    if (!f) return;
    // The cast gives null for a form that is not a TFCadModelo, so only an editor has its panel
    // hidden.
    if (auto* editor = qobject_cast<TFCadModelo*>(f); editor && editor->PanelBtn1) editor->PanelBtn1->hide();
    Abre_Form(f, 2);
    commitRetaining();
    // Entries added or changed in the other window alter the overtime totals the database keeps on
    // this record, so the row is read again to show them.
    releRegistro();
}

void TFCadFuncPgt::AbreConfiguracao() {
    // The re-read afterwards must not drop what was typed.
    salva();
    // If the window could not be opened there is nothing new to fetch, and the row stays as it was
    // saved.
    if (!Abre_Form("TFRelConfFuncPGT", 2, this)) return;
    commitRetaining();
    releRegistro();
}
