/*
 * Builds a finished session in memory: channel values are stored ready-made instead of being
 * decoded from frames. The TReportSession constructor fills the device's identity first, then both
 * channels with one shared loop, and only then lists them as components and channels; comments and
 * GPS fixes follow, timed through SampleTime. TReportChannel exists to let values be added
 * directly. Device, GPS list and temporary folder live in one struct, so the order of its members
 * and the destructor decide what is still alive during teardown.
 */
#pragma once
// A small stopped session for the reports and the text export: a pressure
// channel, a two-range fluorometer channel, a gap at sample 4, a header
// comment and two user comments (one on the gap), and GPS fixes for the
// first three samples.

#include "QKDevice.h"
#include "QKDeviceViews.h"
#include "comp/QKDevCompMonitoring.h"
#include "gps/QKGPSDataList.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

class TReportChannel : public TQKDevCompMonitoring
{
  public:
    static TQKChannelDefaults Defaults(quint16 Type, const QString& Name, const QString& Unit)
    {
        TQKChannelDefaults D;
        D.CompType = Type;
        D.ClassName = "TQK" + QString::number(Type);
        D.CompName = Name;
        D.CompUnit = Unit;
        return D;
    }
    TReportChannel(TQKDevice& Device, quint16 Type, const QString& Name, const QString& Unit)
        : TQKDevCompMonitoring(Device.Context(), Defaults(Type, Name, Unit))
    {
    }
    void Calibrate(int) override {}
    // Range goes into the entry's Tag, so a report can tell per sample which measuring range
    // applied.
    void Add(double Value, quint32 Raw, quint8 Range = 1, bool Gap = false)
    {
        TMessData& D = Values[Values.Add()];
        D.Value = Value;
        D.Raw1 = Raw;
        D.Tag = Range;
        D.Gap = Gap;
    }
};

struct TReportSession
{
    static constexpr int Samples = 6;
    static constexpr int GapSample = 4;
    // Declared before D and therefore destroyed after it, so the folder exists for as long as the
    // device does.
    QTemporaryDir Dir;
    TQKDevice D;
    TReportChannel* Pressure = nullptr;
    TReportChannel* Fluo = nullptr;
    TQKGPSDataList GPS;

    TReportSession()
    {
        D.DataFolder = Dir.path();
        D.LogFolder = Dir.path() + "/";
        D.LogFileName = "TRV_1001_2026-03-04_10-00-00";
        D.DeviceType = 1;
        D.DeviceName = "Sea One";
        D.IdentNo = 1001;
        D.SessionStart = EncodeDate(2026, 3, 4) + EncodeTime(10, 0, 0, 0);
        D.SampleCount = Samples;
        D.MonitoringAllowed = true; // a session's comments file may be created

        Pressure = new TReportChannel(D, 102, "Pressure", "dbar");
        Pressure->FormatStr = "0.00";
        Pressure->RawNames[0] = "P raw";
        Pressure->RawCount = 1;
        Pressure->CoefCounts = {2};
        Pressure->FullScale[0] = 100;
        Pressure->Coefficients[0] = 1.5f;
        Pressure->Coefficients[1] = -0.25f;
        Pressure->FilterNo = 1;
        Pressure->Filter1Range = 10;

        Fluo = new TReportChannel(D, 160, "Chlorophyll", QString::fromUtf8("µg/l"));
        Fluo->FormatStr = "0.000";
        Fluo->RawNames[0] = "Fluo";
        Fluo->RawCount = 1;
        Fluo->RangeCount = 2;
        // Two ranges with two coefficients each: range 1 uses Coefficients[0] and [1], range 2
        // uses [2] and [3].
        Fluo->CoefCounts = {2, 2};
        Fluo->FullScale = {10, 100, 0, 0};
        Fluo->Coefficients[0] = 0.5f;
        Fluo->Coefficients[1] = 0.001f;
        Fluo->Coefficients[2] = 2.0f;
        Fluo->Coefficients[3] = 0.01f;

        const double P[Samples] = {1.234, 2.5, -0.004, 0, 10.125, 12};
        const double F[Samples] = {0.5, 3.25, 42.0, 0, 50.0005, 7.1};
        const quint8 Range[Samples] = {1, 1, 2, 1, 2, 1};
        for (int S = 0; S < Samples; ++S) {
            // Samples count from 1 and S from 0, so the gap is S = 3; both channels get value 0
            // and the gap mark there.
            const bool Gap = S + 1 == GapSample;
            Pressure->Add(P[S], quint32(1000 + S), 1, Gap);
            Fluo->Add(F[S], quint32(2000 + S), Range[S], Gap);
        }
        D.Components = {Pressure, Fluo};
        D.Channels = {Pressure, Fluo};

        TQKDeviceComments& C = D.Comments();
        C.Comments.SetFileName(C.CommentsFileName());
        C.Comments.SetSessionStart(D.SessionStart);
        C.AddComment(QByteArray("Cruise 7\r\nStation 12"), C.CommentsFileName(), ckHeader, D.SessionStart);
        C.AddComment(QByteArray("net down"), C.CommentsFileName(), ckUser, SampleTime(2));
        // A single byte E4 is "ä" in Latin-1 and not valid UTF-8 here, so this comment exercises
        // the text decoding.
        C.AddComment(QByteArray("cable \xE4nderung"), C.CommentsFileName(), ckUser, SampleTime(GapSample));

        // The empty entry makes the list index equal the sample number. Samples 4 to 6 have no
        // entry.
        GPS.AppendEmpty(); // sample 0
        for (int S = 1; S <= 3; ++S) {
            TGPSFix Fix;
            Fix.Latitude = {54, 10, 30, 15, 'N'};
            Fix.Longitude = {10, 5, quint8(S), 0, 'E'};
            // One hour behind the sample time: sample 1 at 10:00:01 gets 09:00:01 UTC.
            Fix.UTC = SampleTime(S) - 1.0 / 24;
            GPS.Append(Fix);
        }
        D.GPSData = &GPS;
        D.Views().GPSPanelVisible = true;
    }
    ~TReportSession()
    {
        // GPS is declared after D and destroyed before it, so the device must let go of the list
        // first.
        D.GPSData = nullptr;
        D.FreeComponents();
    }
    // TDateTime counts days, so S seconds are S / 86400; sample 4 lies at 10:00:04.
    TDateTime SampleTime(int S) const { return D.SessionStart + S / 86400.0; }
    QString File(const QString& Name) const { return QDir(Dir.path()).filePath(Name); }
};
