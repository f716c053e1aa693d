#pragma once

#include <QWidget>

class TFCadCliente;

// The "Inf. Bancárias" page of the contact editor: two bank references, each with its branch's site and
// clearing code shown beside it. Its inputs are the editor's.
class CadClienteBancos : public QWidget {
public:
    explicit CadClienteBancos(TFCadCliente* editor);

    // The site and clearing code of bank reference `n` (1 or 2), from its branch.
    void showBank(int n);

private:
    TFCadCliente* editor_;
};
