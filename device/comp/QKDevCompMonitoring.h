#pragma once
// Base of every measured and computed channel: one value per sample, the
// channel's row (name button, value box, unit), its graph settings and alarm
// limits kept in the settings file, its series and axis, value window and
// options dialog, the averaging filter and the calibration records.

#include "comp/QKDevComp.h"
#include "core/QKLists.h"
#include "interfaces/QKChartIntf.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>

class TQKValueWindowIntf;
class TQKOptionsFormIntf;

// What a channel type stores before the base reads its settings.
struct TQKChannelDefaults : TQKCompDefaults
{
    int PenWidth = 1;
    QString RawNames[2];
    quint8 RawCount = 0;
    std::vector<quint8> CoefCounts = {0}; // coefficients of each measuring range
    quint8 RangeCount = 1;
    quint8 DefaultDecimals = 0;
};

class TQKDevCompMonitoring : public TQKDevComp
{
  public:
    static constexpr int CoefficientCount = 21;
    static constexpr int MaxRanges = 4;
    static constexpr int DefaultRowWidth = 250;
    static constexpr int DefaultFilterRange = 10;
    // The smallest averaging range the filter works with.
    static constexpr int MinFilterRange = 2;
    // A day of samples: a larger stored range would only cost memory.
    static constexpr int MaxFilterRange = 86400;
    static int UsableFilterRange(int N) { return std::clamp(N, MinFilterRange, MaxFilterRange); }
    // The curve is drawn this much wider while the name button is held.
    static constexpr int PressedExtraWidth = 5;

    TQKDevCompMonitoring(TQKDeviceContext& Device, const TQKChannelDefaults& Defaults);
    ~TQKDevCompMonitoring() override;

    // --- virtual operations of a channel ---
    // The raw word of a sample (Column 0: Raw1, 1: Raw2), empty outside the list.
    virtual QString FormatRaw(int Sample, int Column) const;
    // The value of a sample in the channel's format, empty outside the list or for a gap.
    virtual QString FormatValue(int Sample) const;
    // Applies the averaging; types compute Value from the raw words first.
    // Reads nothing but the sample's own record, the same sample of the
    // channels its links name and the channel's own averaging: a replayed
    // file's channels are calibrated on threads, in the order of those links.
    virtual void Calibrate(int Sample);
    // The averaging of Calibrate for D, the record of a measurement (a sample
    // below RecordEnd, not a gap), whose value a type has just computed.
    void AverageMeasurement(TMessData& D, int Sample)
    {
        if (Averaging())
            D.Value = MovingAverage(Sample);
    }
    // False for a type whose value is an instrument state (a position, a
    // contact): the averaging the row offers changes nothing for it.
    virtual bool TakesAveraging() const { return true; }
    // The new samples are averaged.
    bool Averaging() const { return FilterNo == 1 && TakesAveraging(); }
    // True for a type whose DecodeData only appends a blank record while the
    // device defers calibration (a computed channel): a deferred calibration
    // may make its records itself, a gap wherever the time stamps have one.
    virtual bool BlankWhileDeferred() const { return false; }
    virtual void DrawName(QPainter& P, const QRect& Rect);
    virtual void DrawValue(QPainter& P, const QRect& Rect);
    virtual void DrawUnit(QPainter& P, const QRect& Rect);
    virtual void SelectChannel();
    virtual void SetGraphColor(TColor Color);
    virtual void SetPenWidth(int W);
    virtual void SetLineVisible(bool V);
    virtual void SetLineInverted(bool I);
    virtual void SaveAxisRange(double Min, double Max);
    virtual void ApplyAxisRange();
    virtual void AppendGapSamples(int Count);
    virtual void CreatePressureGraphSeries();
    virtual void LoadChannelSettings();

    void RebuildCalibrationRecords() override { BuildCalibrationRecords(); }
    bool QueryConfiguration() override { return QueryChannelConfiguration(true); }
    void SetCompWidth(int NewWidth) override;
    void Paint(QPainter& P) override;
    void MouseDown(const TQKMouseEvent& E) override;
    void MouseUp(const TQKMouseEvent& E) override;
    void MouseEnter() override;
    void MouseLeave() override;

    // --- configuration queries (reading side of the component commands) ---
    // The information query, then the coefficients by index. With
    // StopAtFailure the first failed coefficient ends the queries (a requery);
    // otherwise a failed index is skipped (construction).
    bool QueryChannelConfiguration(bool StopAtFailure);
    bool QueryInformation();
    bool QueryCoefficient(int Index);
    // Reads the information reply by the type's layout kind (data positions,
    // range start and ends); types with other layouts override it.
    virtual void ApplyInformationReply(const QByteArray& Reply);
    // Width of the type's data items in the data frame (0 when the type's
    // own class knows it).
    int DataItemBytes() const;
    // Position of a data item within the data part of a frame, from the
    // position byte at Pos of an information reply; 0 when not usable.
    static quint8 DataPosFromInfo(const QByteArray& Reply, int Pos);
    int TotalCoefficients() const;
    // "AnzStellen" with the type's default, limited to the format tables.
    void ReadDecimals();

    // --- graph ---
    void CreateTimeGraphSeries();
    void FreeSeries();
    TQKSeriesSpec BaseSeriesSpec(TQKMessDataList* X, TQKMessDataList* Y) const;
    TQKAxisSpec BaseAxisSpec() const;
    void AttachSeries(TQKChartIntf& Chart, const TQKSeriesSpec& S, const TQKAxisSpec& A);

    // --- per sample ---
    // Appends the record of a new sample and returns its number.
    int AppendSample() { return Values.Add(); }
    // The same, the record returned and its number in Sample.
    TMessData& AppendSample(int& Sample)
    {
        Sample = Values.Count();
        return Values.AddRecord();
    }
    // Set while a replay's records still go in and other threads calibrate
    // them: the records every channel holds. Calibrating then checks samples
    // against it, never against a list's own count, which the replay changes.
    const std::atomic<int>* RecordsPublished = nullptr;
    int RecordEnd() const
    {
        return RecordsPublished ? RecordsPublished->load(std::memory_order_acquire) : Values.Count();
    }
    // A sample's record below RecordEnd(), as calibrating reads and writes it.
    TMessData& Record(int Sample) { return RecordsPublished ? Values.Record(Sample) : Values[Sample]; }
    const TMessData& Record(int Sample) const
    {
        return RecordsPublished ? Values.Record(Sample) : Values[Sample];
    }
    // The record of a sample from 1 to below RecordEnd(), or null: one look
    // at the end for the checking and the reading, as every computed value
    // reads its inputs.
    const TMessData* RecordBelowEnd(int Sample) const
    {
        return Sample >= 1 && Sample < RecordEnd() ? &Values.Record(Sample) : nullptr;
    }
    void ShowNewSample();
    void UpdateValueWindow();
    void CheckAlarms();
    double MovingAverage(int Sample);

    // --- setters (the option callbacks) ---
    void SetFilterNo(int N);
    void SetFilterRange(int N);
    void SetDecimals(int N);
    void SetAlarmHigh(double V);
    void SetAlarmLow(double V);
    void SetDoAlarmHigh(bool V);
    void SetDoAlarmLow(bool V);
    void SetValueWindowVisible(bool V);

    // --- rows and menus ---
    void ToggleCompVisible();
    void SetCompVisible(bool V);
    void InvertLineClick();
    void ToggleLineClick();
    void PopupMenuPopup();
    void ShowValueWindow();
    void ValueWindowClosed();
    void ShowOptions();

    // --- calibration records ---
    void BuildCalibrationRecords();
    // Config := the information record followed by one coefficient record per
    // coefficient, each taking the next 4 bytes of CoefBytes. Returns false
    // when CoefBytes held too few bytes (the missing ones keep the channel's
    // own coefficients).
    bool CalibrationRecordsFromBytes(QByteArray& CoefBytes, QByteArray& Config) const;
    // The coefficient record of index I as the instrument answers its query.
    QByteArray CoefficientRecord(int Index, const QByteArray& CoefBytes) const;

    // The channel's own series and axis are on the chart (the pressure
    // channel has none in the pressure graph, where it is the left axis).
    virtual bool InGraphView() const;

    TQKValueWindowIntf* ValueWindow = nullptr;
    TQKOptionsFormIntf* OptionsForm = nullptr;
    QRect ValueRect;
    QRect UnitRect;
    TQKMessDataList Values;
    int Decimals = 0;
    int DefaultDecimals = 0;
    QString FormatStr;
    double Increment = 1.0;
    double YAxisMin = 0, YAxisMax = 0;
    double DefaultYMin = 0, DefaultYMax = 0;
    double AlarmLow = 0, AlarmHigh = 0;
    bool DoAlarmLow = false, DoAlarmHigh = false;
    bool LineInverted = false;
    quint8 RawPos1 = 0, RawPos2 = 0;
    bool Hovered = false, Pressed = false;
    TColor TextColor = clWindowText;
    int PenWidth = 1;
    std::unique_ptr<TQKChartSeriesIntf> Series;
    bool LineVisible = true;
    TQKChartAxisIntf* Axis = nullptr;
    // Popup items in their order: "Show Valuewindow", "Invert Line", the line
    // item, "-", "Options".
    std::vector<TQKCompMenuEntry> PopupItems;
    std::array<float, CoefficientCount> Coefficients{};
    QString RawNames[2];
    std::vector<quint8> CoefCounts;
    std::array<double, MaxRanges> RangeMin{};
    std::array<double, MaxRanges> FullScale{};
    quint8 RangeCount = 1;
    quint8 RawCount = 0;

    // Changed flags: the destructor writes only these keys.
    bool DecimalsChanged = false, CompColorChanged = false, PenWidthChanged = false;
    bool LineVisibleChanged = false, LineInvertedChanged = false;
    bool AlarmHighChanged = false, DoAlarmHighChanged = false;
    bool AlarmLowChanged = false, DoAlarmLowChanged = false, VisibleChanged = false;

  private:
    enum TPopupItem { piShowValueWindow, piInvertLine, piLine, piSeparator, piOptions };
    void CreatePopupMenu();
    void ReadSettings();
    void WriteChangedSettings();
    void ResizeFilterBuffer(int Entries);
    void RedrawSeries();
    void RaiseAlarm(bool High, double V);
    QString ValueSizingText() const;
    bool IsGapSample(int Sample) const;
    bool HoldsPressedWidth() const;
    // The first record of ConfigText whose reply is the information reply.
    QByteArray InformationRecord() const;

    // Averaging state: values since the filter last restarted.
    int FilterFill = 0;
    int FilterLastSample = 0;
};
