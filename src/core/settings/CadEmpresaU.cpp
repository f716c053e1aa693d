/*
 * Builds the company data window over one TBL_DADOS row and keeps its photo and logo on screen in
 * step with that row. Text inputs bind straight to qryTabela, while each picture goes through a
 * Picture, which pairs a column with the label showing it. A button click runs pick or remove,
 * which change the column, and the query's signals then lead to showPictures, which redraws both
 * labels from the row. A picked image waits for the next save, whereas a removal saves at once.
 * Closing the window refreshes the main window.
 */
#include "CadEmpresaU.h"

#include "DbCheckBox.h"
#include "DbMemo.h"
#include "FieldGrid.h"
#include "GeralU.h"
#include "ModalRunner.h"
#include "PrincipalU.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPixmap>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const char* const FILTRO_FOTO = "Bitmaps (*.bmp);;Jpg (*.jpg)";
const char* const FILTRO_LOGO = "Bitmaps (*.bmp)";

// Returns the chosen path, or an empty string when the dialog is cancelled or gives no file, so
// callers need only test isEmpty().
QString chooseFile(QWidget* parent, const QString& filters) {
    QFileDialog dialog(parent, "Abrir");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The dialog takes a list, so the filters are cut at ";;": FILTRO_FOTO gives two entries,
    // FILTRO_LOGO one.
    dialog.setNameFilters(filters.split(";;"));
    if (ui::execModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}
} // namespace

const EditorSpec& TFCadEmpresa::Spec() {
    // Made on the first call and kept for the life of the program, so the returned reference stays
    // valid. A column bound in the constructor or named by a Picture has to be in this select, or
    // its field can't be found in qryTabela.
    static const EditorSpec spec{
        "Dados da Empresa",
        79,
        "select D.NOME, D.CODIGO, D.RAZAOSOCIAL, D.ENDERECO, D.BAIRRO, D.CEP, D.CIDADE, "
        "D.UF, D.FONE1, D.FONE2, D.CELULAR, D.CGC, D.INS_EST, D.EMAIL, D.FOTO, "
        "D.AMPLIADO, D.LOGOTIPO, D.LOGO_MATRICIAL\n"
        "from TBL_DADOS D\n"
        "where D.CODIGO = :cod",
        "TBL_DADOS",
        "CODIGO",
        ""};
    return spec;
}

TFCadEmpresa::TFCadEmpresa() {
    applySpec(Spec());

    auto* body = new QVBoxLayout(Panel2);
    auto* dados = new QWidget(Panel2);
    body->addWidget(dados);
    FieldGrid grid(dados, &qryTabela);
    edNome = grid.field("Nome / Razão Social", "NOME");
    grid.field("Nome Fantasia", "RAZAOSOCIAL");
    grid.field("Endereço", "ENDERECO");
    grid.field("Bairro", "BAIRRO");
    grid.beside("CEP", "CEP");
    grid.field("Cidade", "CIDADE");
    grid.beside("UF", "UF");
    grid.field("Fone - 1", "FONE1");
    grid.beside("Fone - 2", "FONE2");
    grid.beside("Celular", "CELULAR");
    grid.field("CNPJ", "CGC");
    grid.beside("Inscrição Estadual", "INS_EST");
    grid.field("E-Mail", "EMAIL");

    pcImagens = new QTabWidget(Panel2);
    body->addWidget(pcImagens, 1);
    // pictureTab also fills foto_.view, which showPictures uses without a null test, so both
    // picture tabs are made before the query's signals are connected below.
    QWidget* tabFoto = pictureTab(foto_, "bt_abrir_imagem", "SpeedButton2");
    cbAmpliado = new ui::DbCheckBox("Ampliada?", tabFoto);
    cbAmpliado->setObjectName("AMPLIADO");
    cbAmpliado->bind(&qryTabela, "AMPLIADO");
    // The cast holds because pictureTab gives its page a QVBoxLayout; position 0 puts the check
    // box above the picture row.
    static_cast<QVBoxLayout*>(tabFoto->layout())->insertWidget(0, cbAmpliado);
    pcImagens->addTab(tabFoto, "Fotografia da Empresa");
    pcImagens->addTab(pictureTab(logo_, "bt_abrir_imagem2", "SpeedButton4"),
                      "Logotipo a Jato de tinta / Laser");
    auto* tabMatricial = new QWidget;
    auto* matricial = new QVBoxLayout(tabMatricial);
    mmLogoMatricial = new ui::DbMemo(tabMatricial);
    mmLogoMatricial->bind(&qryTabela, "LOGO_MATRICIAL");
    matricial->addWidget(mmLogoMatricial);
    pcImagens->addTab(tabMatricial, "Logotipo Matricial");
    // Index 2 is the third tab added, so a tab put before it would change which one is hidden. The
    // memo stays bound to its column.
    pcImagens->setTabVisible(2, false);

    imgFoto = foto_.view;
    imgLogo = logo_.view;
    // The buttons are found by the object names given to pictureTab. Its pages start with no
    // parent, so this search works only after addTab has put them in the window.
    bt_abrir_imagem = findChild<QToolButton*>("bt_abrir_imagem");
    bt_abrir_imagem2 = findChild<QToolButton*>("bt_abrir_imagem2");
    SpeedButton2 = findChild<QToolButton*>("SpeedButton2");
    SpeedButton4 = findChild<QToolButton*>("SpeedButton4");
    connect(bt_abrir_imagem, &QToolButton::clicked, this,
            [this] { runGuarded([this] { bt_abrir_imagemClick(); }); });
    connect(bt_abrir_imagem2, &QToolButton::clicked, this,
            [this] { runGuarded([this] { bt_abrir_imagem2Click(); }); });
    connect(SpeedButton2, &QToolButton::clicked, this,
            [this] { runGuarded([this] { SpeedButton2Click(); }); });
    connect(SpeedButton4, &QToolButton::clicked, this,
            [this] { runGuarded([this] { SpeedButton4Click(); }); });

    // The loop needs signals of one pointer type. A redraw doesn't look at what changed: each
    // signal decodes both pictures again.
    for (auto signal : {&db::Query::rowsReset, &db::Query::currentChanged, &db::Query::stateChanged})
        connect(&qryTabela, signal, this, [this] { showPictures(); });
    connect(&qryTabela, &db::Query::fieldChanged, this, [this] { showPictures(); });
}

// Builds one picture page and, as a side effect, stores its new label in picture.view. The page is
// returned without a parent; addTab takes ownership.
QWidget* TFCadEmpresa::pictureTab(Picture& picture, const QString& buttonName, const QString& deleteName) {
    auto* tab = new QWidget;
    auto* col = new QVBoxLayout(tab);
    auto* row = new QHBoxLayout;
    col->addLayout(row, 1);
    picture.view = new QLabel(tab);
    picture.view->setObjectName(picture.column);
    // The image is stretched to the label's size, without keeping its proportions.
    picture.view->setScaledContents(true);
    picture.view->setMinimumSize(160, 120);
    picture.view->setFrameShape(QFrame::Box);
    row->addWidget(picture.view, 1);
    auto* side = new QVBoxLayout;
    row->addLayout(side);
    side->addWidget(new QLabel("A imagem dever ser do\ntipo .BMP e ter no máximo\n1 MB", tab));
    auto* abrir = new QToolButton(tab);
    abrir->setObjectName(buttonName);
    abrir->setText("Selecionar uma Imagem (Tipo .bmp)");
    side->addWidget(abrir);
    auto* excluir = new QToolButton(tab);
    excluir->setObjectName(deleteName);
    excluir->setText("Excluir");
    excluir->setToolTip("Excluir");
    side->addWidget(excluir);
    side->addStretch();
    return tab;
}

void TFCadEmpresa::showPictures() {
    for (Picture* p : {&foto_, &logo_}) {
        // Starts out null and stays so when the query is closed, has no row or holds bytes that
        // don't decode, which blanks the label instead of leaving the previous picture there.
        QPixmap pixmap;
        if (qryTabela.Active() && !qryTabela.IsEmpty())
            pixmap.loadFromData(qryTabela.FieldByName(p->column).AsBytes());
        p->view->setPixmap(pixmap);
    }
}

void TFCadEmpresa::pick(Picture& picture, const QString& filters) {
    // Runs before the dialog opens, so it has already taken effect when the choice is cancelled or
    // the file refused; the column itself is untouched in those cases.
    startEditing();
    const QString file = chooseFile(this, filters);
    if (file.isEmpty()) return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        Mensagem("Não foi possível abrir o arquivo " + file + "!", MessageKind::Alerta);
        return;
    }
    // The limit itself is refused: 999999 bytes pass, 1000000 don't. The size is tested before
    // readAll, so a huge file is never loaded into memory.
    if (f.size() >= kPictureLimit) {
        Mensagem("A imagem escolhida tem 1 MB ou mais. Escolha uma imagem menor que 1 MB!",
                 MessageKind::Alerta);
        return;
    }
    // The file's bytes as they are; the row gets them with the next save.
    qryTabela.FieldByName(picture.column).setAsBytes(f.readAll());
}

void TFCadEmpresa::bt_abrir_imagemClick() {
    pick(foto_, FILTRO_FOTO);
}

void TFCadEmpresa::bt_abrir_imagem2Click() {
    pick(logo_, FILTRO_LOGO);
}

// Unlike pick, this saves immediately, so other edits pending in the row go with it.
void TFCadEmpresa::remove(Picture& picture) {
    startEditing();
    qryTabela.FieldByName(picture.column).Clear();
    acSalvarExecute();
}

void TFCadEmpresa::SpeedButton2Click() {
    remove(foto_);
}

void TFCadEmpresa::SpeedButton4Click() {
    remove(logo_);
}

// Blanks count as empty too: a value of two spaces trims to nothing and becomes "N".
void TFCadEmpresa::qryTabelaBeforePost() {
    // AMPLIADO is required: an empty one becomes "N" before the required-field check sees it.
    if (qryTabela.FieldByName("AMPLIADO").AsString().trimmed().isEmpty())
        qryTabela.FieldByName("AMPLIADO").setAsString("N");
    TFCadModelo::qryTabelaBeforePost();
}

void TFCadEmpresa::FormClose() {
    // The base class closes first, and the refresh follows whether or not anything was saved.
    // Without a TFPrincipal among the top-level widgets, the loop does nothing.
    SingleRowEditor::FormClose();
    // The desktop shows the stored photo, never one picked and left unsaved, and the status bar the
    // stored name.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* principal = qobject_cast<TFPrincipal*>(w)) {
            principal->Carrega_Foto();
            principal->Atualiza_StatusBar();
        }
}
