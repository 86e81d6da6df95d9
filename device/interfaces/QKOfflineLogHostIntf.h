#pragma once
// What the memory dialogs ask of the device object beyond the components'
// context: the record layout and the offline-log writers. The object that
// implements the device context implements this too; the dialogs find it
// with a dynamic_cast.

#include "core/QKFunctions.h"

#include <QByteArray>
#include <QString>

class TQKOfflineLogHostIntf
{
  public:
    virtual ~TQKOfflineLogHostIntf() = default;
    // Bytes of one data record of the present configuration.
    virtual int RecordSize() const = 0;
    // The calibration coefficients of the present configuration.
    virtual int CountCoefficients() const = 0;
    // False when the log could not be written (the operator is told).
    virtual bool WriteOfflineLog(const QByteArray& MemoryData, TDateTime StartTime) = 0;
    virtual bool WriteOfflineLogWithConfig(const QByteArray& CoefficientBytes, const QByteArray& MemoryData,
                                           TDateTime StartTime) = 0;
    // An offline log of this start time ("yyyy-mm-dd_hh-nn-ss"), also with a suffix.
    virtual bool OfflineLogExists(const QString& TimeText) const = 0;
};
