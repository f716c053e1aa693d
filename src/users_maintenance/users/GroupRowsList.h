#pragma once

#include "LtModeloU.h"

class GroupPicker;

// A list of one group's rows: the group picked in the utilities strip is the fixed filter; Novo, Editar,
// Excluir and the empty-list notice are hidden; a click in a switch column turns it "X" or empty; every
// change ends with a commit that keeps the transaction open.
class GroupRowsList : public TFLtModelo {
    Q_OBJECT
public:
    // `groupColumn` is the SQL column of the group ("P.CH_COD_GRUPO").
    GroupRowsList(const ListSpec& spec, QString groupColumn, QStringList switches);

    GroupPicker* cbusuario;

    void cbusuarioChange();
    void Grid1CellClick(const QString& fieldName);

protected:
    void FormShow() override;
    void qryPrincipalAfterOpen() override;
    // Reads the grid again for the picked group.
    void showGroup();
    void commit();

private:
    QString groupColumn_;
    QStringList switches_;
};
