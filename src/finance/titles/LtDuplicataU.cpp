/*
 * Builds two list screens, trade bills and promissory notes, over the one table TBL_DUPLICATAS,
 * told apart by the letter "D" or "N" in DUPLICATA_NOTAPROM. The letter chooses the ListSpec made
 * by lt_duplicata::spec and is kept in tipo_, from which FormShow sets the fixed filter. The note
 * form derives from the trade-bill form and hands its own spec and letter to the protected
 * constructor, so a change there reaches both lists. Row colours follow BAIXA and the grid's
 * current row.
 */
#include "LtDuplicataU.h"

#include "DbGrid.h"

#include <QColor>
#include <QEvent>
#include <QLabel>

namespace {

// The first legend sample turns light face while the mouse is pressed on it and cyan once released.
class AmostraPressionada : public QObject {
public:
    using QObject::QObject;

protected:
    // Must be installed on a QWidget only, because the cast below is unchecked.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool pressed = event->type() == QEvent::MouseButtonPress;
        if (pressed || event->type() == QEvent::MouseButtonRelease) {
            auto* amostra = static_cast<QWidget*>(watched);
            QPalette p = amostra->palette();
            p.setColor(QPalette::Window, pressed ? TFLtModelo::Cor3DClara() : QColor(Qt::cyan));
            amostra->setPalette(p);
        }
        // False lets the label go on handling the event itself.
        return false;
    }
};

} // namespace

namespace lt_duplicata {

// The aliases D, C and CE are defined by the from and joins in spec(); the names after AS are the
// ones the list columns use.
const QString kSelect =
    "D.BAIXA, D.NF_FATURA_NUM, D.CODIGO, D.DESCONTO, D.DESCRICAO, D.DT_CADASTRO, D.DT_EMISSAO, D.DT_PAG_ATE, "
    "D.OBS, D.PARCELA, D.PRACA_PAGAMENTO, D.VALOR, D.DT_VENCIMENTO, D.CH_COD_CLIENTE, C.NOME AS "
    "NOME_FANTASIA, "
    "D.TIPO, D.ORIGEM_GERAL, D.CH_ORIGEM, D.NUM_ORDEM, D.DUPLICATA_NOTAPROM, D.PROTESTO, D.DT_BAIXA, "
    "D.CHEMITENTE, D.TIPO_EMISSAO, CE.NOME AS NOME_EMITENTE";

// Returns a bare condition, without "where", so that callers can append to it:
// D.DUPLICATA_NOTAPROM='N' and D.BAIXA='S'.
QString tipoFixo(const QString& tipo) {
    return "D.DUPLICATA_NOTAPROM='" + tipo + "'";
}

// Any letter other than "N" gives the trade-bill list.
ListSpec spec(const QString& tipo) {
    const bool nota = tipo == "N";
    ListSpec s;
    s.caption = nota ? "Listagem de Notas Promissórias" : "Listagem de Duplicatas";
    s.screen = nota ? 228 : 226;
    s.query.select = kSelect;
    s.query.from = "TBL_DUPLICATAS D";
    // The inner join leaves out a title whose customer row does not exist; the left join keeps a
    // title without a beneficiary, with NOME_EMITENTE null.
    s.query.joins = {"INNER JOIN TBL_CLIENTE C ON (C.CODIGO = D.CH_COD_CLIENTE)",
                     "LEFT JOIN TBL_CLIENTE CE ON (CE.CODIGO = D.CHEMITENTE)"};
    s.query.orderBy = "D.CODIGO desc";
    s.table = "TBL_DUPLICATAS";
    s.generator = "GEN_COD_DUPLICATA";
    using K = SearchKind;
    const ListColumn codigo{"CODIGO", "Código", K::WholeNumber, 8};
    const ListColumn cadastro{"DT_CADASTRO", "Dt. Cadastro", K::Date, 10};
    const ListColumn emissao{"TIPO_EMISSAO", "Tipo Beneficiário", K::Text, 6};
    const ListColumn valor{"VALOR", "Valor", K::WholeNumber, 10};
    const ListColumn vencimento{"DT_VENCIMENTO", "Dt. Vencimento", K::Date, 10};
    const ListColumn baixa{"BAIXA", "Baixado", K::Text, 5};
    const ListColumn dtBaixa{"DT_BAIXA", "Dt. Baixa", K::Date, 10};
    const ListColumn protesto{"PROTESTO", "Protestado", K::Text, 5};
    const ListColumn obs{"OBS", "Obs.", K::Text, 30};
    // The last value is the real column behind the alias, since SQL does not accept a select alias
    // in a where clause.
    const ListColumn beneficiario{"NOME_EMITENTE", "Nome Beneficiário", K::Text, 30, "CE.NOME"};
    if (nota)
        s.columns = {codigo,
                     {"NUM_ORDEM", "Nota Promissória Nº / Parc", K::Text, 15},
                     {"NF_FATURA_NUM", "Nota Promissória Nº", K::Text, 12},
                     emissao,
                     cadastro,
                     {"NOME_FANTASIA", "Nome Emitente (Devedor)", K::Text, 35, "C.NOME"},
                     valor,
                     vencimento,
                     baixa,
                     dtBaixa,
                     protesto,
                     {"PRACA_PAGAMENTO", "Pagável em:", K::Text, 25},
                     obs,
                     beneficiario};
    else
        s.columns = {codigo,
                     cadastro,
                     {"TIPO", "Tipo Ven.Mercantil / Prest. Serv.", K::Text, 6},
                     emissao,
                     {"NUM_ORDEM", "Duplicata - nº de ordem", K::Text, 15},
                     {"NF_FATURA_NUM", "NF Fatura nº", K::Text, 12},
                     {"NOME_FANTASIA", "Nome do Sacado", K::Text, 35, "C.NOME"},
                     valor,
                     vencimento,
                     baixa,
                     dtBaixa,
                     protesto,
                     {"DESCONTO", "Vl. Desconto (%)", K::WholeNumber, 8},
                     {"DT_PAG_ATE", "Dt. Pag. Até", K::Date, 10},
                     {"PRACA_PAGAMENTO", "Praça Pagamento", K::Text, 25},
                     {"DESCRICAO", "Condições Especiais", K::Text, 30},
                     obs,
                     beneficiario};
    s.namedColumnsOnly = true;
    // Only the key is matched, so the other installments of the group stay.
    s.deleteSql = "delete from TBL_DUPLICATAS\nwhere\nCODIGO = :OLD_CODIGO";
    s.editorClass = nota ? "TFCadNotapromissoria" : "TFCadDuplicata";
    return s;
}

} // namespace lt_duplicata

const ListSpec& TFLtDuplicata::Spec() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const ListSpec s = lt_duplicata::spec("D");
    return s;
}

const ListSpec& TFLtNotapromissoria::Spec() {
    static const ListSpec s = lt_duplicata::spec("N");
    return s;
}

// The comparison is exact: "s" or "S " falls through to nullopt.
std::optional<list_widgets::ListGridModel::RowColours> TFLtDuplicata::Cores_Linha(const QString& baixa,
                                                                                  bool selecionada) {
    using Cores = list_widgets::ListGridModel::RowColours;
    if (baixa == "S") return selecionada ? Cores{Qt::blue, Qt::white} : Cores{Cor3DClara(), Qt::blue};
    if (baixa == "N") return selecionada ? Cores{Qt::red, Qt::white} : Cores{Qt::white, Qt::red};
    return std::nullopt;
}

TFLtDuplicata::TFLtDuplicata() : TFLtDuplicata(Spec(), QStringLiteral("D")) {}

TFLtNotapromissoria::TFLtNotapromissoria() : TFLtDuplicata(Spec(), QStringLiteral("N")) {}

TFLtDuplicata::TFLtDuplicata(const ListSpec& spec, const QString& tipo) : TFLtModelo(spec), tipo_(tipo) {
    using lt_duplicata::tipoFixo;
    // Both fields come from kSelect, so the loop also works for the note list, which has no
    // discount column.
    for (const char* campo : {"VALOR", "DESCONTO"})
        field(campo).DisplayFormat = "#0.00";
    const QString fixo = tipoFixo(tipo);
    const QString nome = tipo == "N" ? "Nota Promissória" : "Duplicata";
    // Each selection repeats the kind's condition. The two legend samples use the colours
    // Cores_Linha gives to unselected rows; change them together.
    Monta_Selecao({{"Todos", fixo},
                   {"Baixadas", fixo + " and D.BAIXA='S'"},
                   {"Em Aberto", fixo + " and D.BAIXA='N'"},
                   {"Protestadas", fixo + " and D.PROTESTO='S'"},
                   {"Não Protestadas", fixo + " and D.PROTESTO='N'"}},
                  {{nome + " Baixada", Cor3DClara(), Qt::blue}, {nome + " em Aberto", Qt::white, Qt::red}});
    // The label is the filter's parent, so Qt deletes the filter with it.
    lbAmostras.first()->installEventFilter(new AmostraPressionada(lbAmostras.first()));
    auto* model = static_cast<list_widgets::ListGridModel*>(Grid1->queryModel());
    // The function is stored in the model it captures, so the pointer lives as long as its user.
    model->rowColours = [model](int row) {
        return Cores_Linha(model->value(row, "BAIXA").toString(), row == model->currentRow());
    };
    Selecao_Colorida();
}

void TFLtDuplicata::FormShow() {
    // Set first, so that the kind is already fixed when the base method runs.
    Filtro_Fixo = lt_duplicata::tipoFixo(tipo_);
    TFLtModelo::FormShow();
}
