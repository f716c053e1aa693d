/*
 * Lists the menu entries kept for one user group, with a switch and a position each for the main
 * menu and the desktop menu, and rebuilds that list from the live menus of the main window. The
 * rebuild works by marking: it clears the group's marks, updates or inserts a marked row for each
 * usable menu action, then deletes the rows left unmarked. Grid and rebuild share the convention
 * that position 1000 means none was chosen.
 */
#include "CadHabilitamenusU.h"

#include "DbGrid.h"
#include "GroupPicker.h"
#include "ModuloU.h"
#include "PrincipalU.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOptionButton>

namespace {
const QStringList kSwitches = {"ATIVO_MENUPRINCIPAL", "ATIVO_MENUDESKTOP"};
const QStringList kPosicoes = {"ORDENAR", "ORDENAR_MENUDESKTOP"};
// Above the highest position on offer, 60, so it cannot clash with a real choice. The SQL in
// sbGerarTelaClick() repeats it as a literal, so both must change together.
constexpr int kSemPosicao = 1000;

TFPrincipal* principal() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TFPrincipal*>(w)) return p;
    return nullptr;
}

// "X" draws the switched-on picture, empty the switched-off one, anything else nothing.
ui::DbGrid::CellPainter switchPainter(int left) {
    // Returning true in every case keeps the raw text from being drawn. The comparison is
    // case-sensitive, so a lower-case "x" leaves the cell blank.
    return [left](QPainter* p, const QRect& cell, const QString& text) {
        const QString v = text.trimmed();
        if (v != "X" && !v.isEmpty()) return true;
        QStyleOptionButton box;
        // The box shrinks with the row, and its offset gives way in a narrow column: with left 48,
        // a cell 50 wide and 20 high gives side 16 and offset min(48, 34) = 34.
        const int side = std::min(16, cell.height() - 2);
        box.rect =
            QRect(cell.left() + std::min(left, std::max(0, cell.width() - side)), cell.top() + 1, side, side);
        box.state = QStyle::State_Enabled | (v == "X" ? QStyle::State_On : QStyle::State_Off);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p);
        return true;
    };
}
} // namespace

const ListSpec& TFCadHabilitamenus::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Habilita Menus";
        s.screen = 89;
        s.query.select =
            "H.CODIGO, H.TAG_TELA, H.NOME_MENU, H.ATIVO_MENUPRINCIPAL, H.ORDENAR, H.ATIVO_MENUDESKTOP, "
            "H.ORDENAR_MENUDESKTOP, H.CHGRUPO, H.INDEX_IMAGEM, H.CAMINHO_MENU, H.NOME_MENUREAL, "
            "H.TEMP_REMOVE_MENU";
        s.query.from = "TBL_HABILITA_BOTOESMENU H";
        s.query.orderBy = "H.TAG_TELA";
        s.table = "TBL_HABILITA_BOTOESMENU";
        s.columns = {{"TAG_TELA", "N. Tela", SearchKind::WholeNumber, 8},
                     {"NOME_MENU", "Nome do Menu", SearchKind::Text, 38},
                     {"ATIVO_MENUPRINCIPAL", "Ativar Menu Principal", SearchKind::None, 16},
                     {"ORDENAR", "Ordenar Menu Principal", SearchKind::None, 10},
                     {"ATIVO_MENUDESKTOP", "Ativa Menu Desktop (Área de trabalho)", SearchKind::None, 20},
                     {"ORDENAR_MENUDESKTOP", "Ordenar Menu Desktop", SearchKind::None, 10}};
        s.paged = false;
        return s;
    }();
    return spec;
}

TFCadHabilitamenus::TFCadHabilitamenus()
    : GroupRowsList(Spec(), "H.CHGRUPO", kSwitches), qryhabilita_update(&Modulo->Conect, &ibtPrincipal) {
    // The screen of the rights list: this list keeps the user's columns, filter and page size apart
    // from it, under a number no screen has.
    setProperty("Tela_Configuracao", -Spec().screen);
    for (const QString& campo :
         {"CODIGO", "CHGRUPO", "INDEX_IMAGEM", "CAMINHO_MENU", "NOME_MENUREAL", "TEMP_REMOVE_MENU"})
        field(campo).Visible = false;

    sbGerarTela = new QToolButton(Panel_Utilitarios);
    sbGerarTela->setObjectName("sbGerarTela");
    sbGerarTela->setText("Atualizar Menus / Gera Menus");
    Panel_Utilitarios->layout()->addWidget(sbGerarTela);

    // The leading empty entry lets the user clear a position. BeforePost then stores 1000 for it,
    // and the painter below returns true for 1000 so that the cell looks empty again.
    QStringList posicoes{QString()};
    for (int i = 1; i <= 60; ++i)
        posicoes << QString::number(i);
    for (const QString& campo : kPosicoes) {
        Grid1->setPickList(campo, posicoes);
        Grid1->setCellPainter(campo, [](QPainter*, const QRect&, const QString& text) {
            return text.trimmed() == QString::number(kSemPosicao);
        });
    }
    Grid1->setCellPainter("ATIVO_MENUPRINCIPAL", switchPainter(48));
    Grid1->setCellPainter("ATIVO_MENUDESKTOP", switchPainter(92));

    qryPrincipal.BeforePost = [](db::Query& q) {
        for (const QString& campo : kPosicoes)
            if (q.FieldByName(campo).AsString().trimmed().isEmpty())
                q.FieldByName(campo).setAsInteger(kSemPosicao);
    };

    connect(sbGerarTela, &QToolButton::clicked, this, [this] { runGuarded([this] { sbGerarTelaClick(); }); });
    connect(Grid1, &ui::DbGrid::cellEdited, this, [this] { runGuarded([this] { commit(); }); });
}

void TFCadHabilitamenus::sbGerarTelaClick() {
    const int grupo = cbusuario->grupo();
    if (grupo == 0) return;
    commit();
    qryhabilita_update.Close();
    qryhabilita_update.setSQL(
        "UPDATE TBL_HABILITA_BOTOESMENU SET TEMP_REMOVE_MENU='' WHERE CHGRUPO=:grupo_up");
    qryhabilita_update.ParamByName("grupo_up").setAsInteger(grupo);
    qryhabilita_update.ExecSQL();
    commit();

    // Every row of the group, whatever the grid's filter shows: (screen, component name) to key.
    QHash<QPair<int, QString>, qint64> linhas;
    qryhabilita_update.Close();
    qryhabilita_update.setSQL("select CODIGO, TAG_TELA, NOME_MENUREAL from TBL_HABILITA_BOTOESMENU where "
                              "CHGRUPO = :grupo");
    qryhabilita_update.ParamByName("grupo").setAsInteger(grupo);
    qryhabilita_update.Open();
    // When two rows share screen and name, the hash keeps the last key read. The other row is then
    // never marked and goes with the final delete.
    for (; !qryhabilita_update.Eof(); qryhabilita_update.Next())
        linhas.insert({qryhabilita_update.FieldByName("TAG_TELA").AsInteger(),
                       qryhabilita_update.FieldByName("NOME_MENUREAL").AsString()},
                      qryhabilita_update.FieldByName("CODIGO").Value().toLongLong());
    qryhabilita_update.Close();

    if (TFPrincipal* p = principal()) {
        for (QAction* a : p->Itens_Menu()) {
            const int tag = TFPrincipal::Tag(a);
            // An action skipped here leaves its row unmarked, so a menu that is now disabled loses
            // its row at the end, switches and positions included.
            if (tag <= 0 || !TFPrincipal::Habilitado(a)) continue;
            const QPair<int, QString> chave{tag, a->objectName()};
            const auto it = linhas.constFind(chave);
            qryhabilita_update.Close();
            if (it != linhas.constEnd()) {
                // The two switches are left out, so the group's choices survive a rebuild. The
                // CASE touches only a position of 0: 0 becomes 1000, 5 stays 5, and null stays
                // null because null = 0 is not true.
                qryhabilita_update.setSQL(
                    "update TBL_HABILITA_BOTOESMENU set TAG_TELA = :tag, INDEX_IMAGEM = :imagem, NOME_MENU = "
                    ":nome, "
                    "NOME_MENUREAL = :real, CAMINHO_MENU = :caminho, TEMP_REMOVE_MENU = 'X', "
                    "ORDENAR = case when ORDENAR = 0 then 1000 else ORDENAR end, "
                    "ORDENAR_MENUDESKTOP = case when ORDENAR_MENUDESKTOP = 0 then 1000 else "
                    "ORDENAR_MENUDESKTOP end, "
                    "CHGRUPO = :grupo where CODIGO = :codigo");
                qryhabilita_update.ParamByName("codigo").setValue(*it);
            } else {
                // A new entry starts switched off, as null draws an unticked box. The generated
                // key comes back through RETURNING, which is why this statement is opened below,
                // not just executed.
                qryhabilita_update.setSQL(
                    "insert into TBL_HABILITA_BOTOESMENU (CODIGO, TAG_TELA, INDEX_IMAGEM, NOME_MENU, "
                    "NOME_MENUREAL, "
                    "CAMINHO_MENU, TEMP_REMOVE_MENU, ATIVO_MENUPRINCIPAL, ATIVO_MENUDESKTOP, ORDENAR, "
                    "ORDENAR_MENUDESKTOP, CHGRUPO) values (gen_id(GEN_COD_HABILITA_BOTOESMENU, 1), :tag, "
                    ":imagem, "
                    ":nome, :real, :caminho, 'X', null, null, 1000, 1000, :grupo) returning CODIGO");
            }
            qryhabilita_update.ParamByName("tag").setAsInteger(tag);
            qryhabilita_update.ParamByName("imagem").setAsInteger(a->property("Imagem").toInt());
            qryhabilita_update.ParamByName("nome").setAsString(QString(a->text()).remove('&'));
            qryhabilita_update.ParamByName("real").setAsString(a->objectName());
            qryhabilita_update.ParamByName("caminho").setAsString(a->text());
            qryhabilita_update.ParamByName("grupo").setAsInteger(grupo);
            if (it != linhas.constEnd()) {
                qryhabilita_update.ExecSQL();
            } else {
                qryhabilita_update.Open();
                // With the new key recorded, a later action of the same screen and name updates
                // this row instead of adding another. The insert can rehash the table and
                // invalidate the iterator, so it must stay after the last use of it.
                linhas.insert(chave, qryhabilita_update.Fields(0).Value().toLongLong());
                qryhabilita_update.Close();
            }
            commit();
        }
    }

    // Reached only once the loop has ended, so an error halfway deletes nothing, and the next run
    // clears the marks and starts over.
    qryhabilita_update.Close();
    qryhabilita_update.setSQL(
        "DELETE FROM TBL_HABILITA_BOTOESMENU WHERE TEMP_REMOVE_MENU='' and CHGRUPO=:grupo_up");
    qryhabilita_update.ParamByName("grupo_up").setAsInteger(grupo);
    qryhabilita_update.ExecSQL();
    commit();
    // The picker is filled anew, so the group read at the start is selected again before its rows
    // are shown.
    cbusuario->load();
    cbusuario->select(grupo);
    showGroup();
}
