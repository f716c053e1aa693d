#pragma once

#include "GraficoBase.h"
#include <QPrinter>
#include <QString>
#include <utility>

// Answers a chart's save and print dialogs while alive: counts the questions, saves under saveAs and
// prints to pdfPath unless acceptPrint is false. The previous answers come back on destruction.
struct ChartChoosers {
    explicit ChartChoosers(QString pdf) : pdfPath(std::move(pdf)) {
        previousSave_ = TFGraficoBase::setSaveFileChooser([this](QWidget*) {
            ++saveAsked;
            return saveAs;
        });
        previousPrint_ = TFGraficoBase::setPrintChooser([this](QWidget*, QPrinter& printer) {
            ++printAsked;
            if (!acceptPrint) return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdfPath);
            return true;
        });
    }
    ~ChartChoosers() {
        TFGraficoBase::setSaveFileChooser(previousSave_);
        TFGraficoBase::setPrintChooser(previousPrint_);
    }
    ChartChoosers(const ChartChoosers&) = delete;
    ChartChoosers& operator=(const ChartChoosers&) = delete;

    const QString pdfPath;
    QString saveAs;
    int saveAsked = 0;
    bool acceptPrint = true;
    int printAsked = 0;

private:
    TFGraficoBase::SaveFileChooser previousSave_;
    TFGraficoBase::PrintChooser previousPrint_;
};
