#pragma once
// The water sampler's protocol dialogs (140, 155): the sampler volume of the
// linked filling component, captions that follow the language and depth
// unit of the record shown, and the records the component asks for when
// the sampler's programme has ended.

#include "memories/QKProtocolMemories.h"
#include "protocols/QKfoProtocolRows.h"
#include "samplers/QKFilling130.h"

template <class Row> class TQKfoZovProtocolRows : public TQKfoProtocolRows<Row>
{
    using Base = TQKfoProtocolRows<Row>;

  public:
    TQKfoZovProtocolRows(TQKSamplerProtocolMemory& AComp, const QString& ClassName)
        : Base(AComp, ClassName, QStringLiteral("MEMORY FOR ZOV"))
    {
        // Without a filling component the volume is 0.
        const auto* Filling = dynamic_cast<const TQK130*>(AComp.FillingComp);
        SetVolume(Filling ? Filling->SamplerVolume : 0);
    }

    void SetVolume(quint8 V) { Volume = V / 10.0f; }
    void ChangeUnit(bool Metres)
    {
        MetresFlag = Metres;
        this->ApplyCaptions(Captions(Metres));
    }
    // The component: the programme has ended.
    void GetMissingFilesFromMem() override { this->ReadMissingFiles(); }

    float Volume = 0;
    bool GermanFlag = false;
    bool MetresFlag = true;
    bool UnitDirty = true;

  protected:
    virtual TQKProtocolDetail Detail(const Row& R) const = 0;
    virtual QList<TQKDetailLabel> Captions(bool Metres) const = 0;

    QStringList RowColumns(int R) const override
    {
        const TDateTime Start = this->Rows()[R].StartTime;
        return {FormatDateTime(QStringLiteral("yyyy-mm-dd"), Start),
                FormatDateTime(QStringLiteral("hh:nn:ss"), Start)};
    }

    void ShowRow(int R) override
    {
        if (R < 0) {
            this->ApplyDetail(Detail(Row{}).Emptied());
            return;
        }
        const Row& Shown = this->Rows()[R];
        ShownMode = Shown.Mode;
        const bool Metres = Shown.Mode & QKProtocolDetail::ModeMetres;
        const bool German = QKProtocolDetail::IsGerman(Shown.Mode);
        if (Metres != MetresFlag || German != GermanFlag || UnitDirty) {
            UnitDirty = false;
            GermanFlag = German;
            ChangeUnit(Metres);
        }
        this->ApplyDetail(Detail(Shown));
    }

    void RefreshAfterEdit() override { this->ReadMissingFiles(); }

    // The mode of the record shown last (the heading of 155's captions).
    quint8 ShownMode = 0;
};
