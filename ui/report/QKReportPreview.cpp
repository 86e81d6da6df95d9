#include "report/QKReportPreview.h"

#include "report/QKfoReportPreview.h"

#include <QTimer>

void TQKReportPreview::ShowPreview(TQKReport& Report, const QString& Caption)
{
    TQKfoReportPreview D(Report, Caption, FParent);
    D.setWindowState(D.windowState() | Qt::WindowMaximized);
    FShown = &D;
    if (OnShown)
        QTimer::singleShot(0, &D, [this, &D] {
            if (OnShown)
                OnShown(D);
        });
    D.exec();
    FShown = nullptr;
}

void TQKReportPreview::ClosePreview()
{
    if (FShown)
        FShown->reject();
}
