#pragma once

#include "ImpModeloU.h"

#include <QImage>
#include <QList>

namespace report {
class ImageItem;
}

// The printed check list: filled from a stored check list, or blank (Cod_Checagem 0) for filling in
// by hand. The vehicle diagram is the picture checkmecanica.jpg of the PATH_IMAGEM folder when it is
// there, else the program's own.
class TFImpChecagemDados : public TFImpModelo {
    Q_OBJECT
    Q_PROPERTY(int Cod_Checagem MEMBER Cod_Checagem)
public:
    explicit TFImpChecagemDados(QWidget* parent = nullptr);
    static constexpr int kScreen = 179;

    int Cod_Checagem = 0;

    db::Query qryChecagem;
    report::Band* DetailBand1 = nullptr;
    report::ImageItem* imgVeiculo = nullptr;
    report::Label* lbSistema = nullptr;
    QList<QList<report::Label*>> MarcasPneus; // per tyre: "O", "B", "M", "R"
    QList<report::Label*> Combustivel;        // "Vazio" ... "Cheio"
    QList<report::Label*> MarcasAcessorios;

    // The picture file in `folder` (which may end in "/" or a backslash); empty when the folder
    // is empty or the file does not exist.
    static QString Arquivo_Imagem(const QString& folder);
    // The program's own vehicle diagram.
    static QImage builtInDiagram();

protected:
    void QrBeforePrint() override;
    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;

private:
    void DetailBand1BeforePrint();
    QString texto(const QString& field);
    QString vistoriador_; // the inspector or "Responsável Vistoria", as it prints
};
