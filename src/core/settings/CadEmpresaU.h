#pragma once

#include "SingleRowEditor.h"

class QCheckBox;
class QLabel;
class QTabWidget;
class QToolButton;

// The company data (TBL_DADOS, row 1): names, address, telephones, tax numbers, the photograph of the
// main window's desktop and the report logo.
class TFCadEmpresa : public SingleRowEditor {
    Q_OBJECT
public:
    TFCadEmpresa();
    static const EditorSpec& Spec();

    // Largest picture file accepted, in bytes, plus one.
    static constexpr qint64 kPictureLimit = 1000000;

    ui::DbEdit* edNome;
    QTabWidget* pcImagens;
    QLabel* imgFoto;
    QLabel* imgLogo;
    ui::DbCheckBox* cbAmpliado;
    ui::DbMemo* mmLogoMatricial;
    QToolButton* bt_abrir_imagem;
    QToolButton* bt_abrir_imagem2;
    QToolButton* SpeedButton2; // deletes the photo
    QToolButton* SpeedButton4; // deletes the logo

    void bt_abrir_imagemClick();
    void bt_abrir_imagem2Click();
    void SpeedButton2Click();
    void SpeedButton4Click();

protected:
    void qryTabelaBeforePost() override;
    void FormClose() override;

private:
    // A picture column and the label showing it.
    struct Picture {
        QString column;
        QLabel* view = nullptr;
    };
    QWidget* pictureTab(Picture& picture, const QString& buttonName, const QString& deleteName);
    void pick(Picture& picture, const QString& filters);
    void remove(Picture& picture);
    void showPictures();

    Picture foto_{"FOTO", nullptr};
    Picture logo_{"LOGOTIPO", nullptr};
};
