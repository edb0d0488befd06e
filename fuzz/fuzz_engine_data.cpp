// The readers of the data files a scenario names, over hostile bytes. The first byte picks the reader:
// 0 the order of battle, 1 the parameter data, 2 the A/I parameters, 3 the weather table; the rest is
// the file. An order of battle or parameter data that reads writes back what reads the same again; A/I
// values stay inside their limit; a weather entry that is taken gives chances and visibilities the draws
// can use, and the day's condition is one there is.
#include "AIData.h"
#include "CompoundItem.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "FuzzEngine.h"
#include "Logging.h"
#include "OB.h"
#include "Pdata.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

template <class Data> std::string Written(const Data& data) {
    std::ostringstream out;
    data.Write(out);
    return out.str();
}

// What reads writes a text that reads to the same text again.
template <class Data> void ExpectStable(const Data& data) {
    const std::string written = Written(data);
    Data again;
    std::istringstream in(written);
    if (!again.Read(in) || Written(again) != written)
        std::abort();
}

void ReadAIData(const uint8_t* data, size_t size) {
    fuzzengine::WriteHomeFile("Data/fuzz.ai", data, size);
    AIData values;
    values.Read("fuzz.ai");
    for (const int* pair :
         {values.ContactRange, values.FrontRange, values.NearestSideRadius, values.FallbackDistance,
          values.StopDigInRange, values.DigInLow, values.DigInHigh, values.LeaveRailRange,
          values.DisruptedFallbackChance, values.FireChanceMorale1, values.FireChanceMorale2,
          values.PreOrderDuration, values.HoldLossThreshold, values.LossFallbackPercent}) {
        for (int side = 0; side < 2; ++side) {
            if (std::abs(static_cast<long long>(pair[side])) > AIData::ValueLimit)
                std::abort();
        }
    }
}

void ReadWeather(const uint8_t* data, size_t size) {
    fuzzengine::WriteHomeFile("Data/Weather.dat", data, size);
    static Control engine;
    engine.optionFlags = OptionProgrammedWeather;
    engine.worstCondition = Units::WeatherConditions - 1;
    int chances[Units::WeatherConditions] = {};
    int lowest = 0;
    int highest = 0;
    int storm = 0;
    const Date day(1915, 3, 15, 8);
    if (engine.GetWeather(day, chances, lowest, highest, storm) == 1) {
        for (const int chance : chances) {
            if (chance < 0 || chance > Units::MaxChance)
                std::abort();
        }
        if (lowest < 0 || highest > Units::MaxVisibility || storm < 0 || storm > Units::MaxChance)
            std::abort();
    }
    static_cast<Date&>(engine) = day;
    engine.CheckCondition();
    if (engine.condition < 0 || engine.condition >= Units::WeatherConditions)
        std::abort();
}

void MakeSeeds(const std::string& folder) {
    const std::string data = fuzzengine::Home() + "/Data/";
    fuzzengine::WriteSeed(folder, "ob", std::string(1, '\0') + fuzzengine::ReadAll(data + "Valcresse.oob"));
    fuzzengine::WriteSeed(folder, "pdata", std::string(1, '\1') + fuzzengine::ReadAll(data + "morvane.pdt"));
    fuzzengine::WriteSeed(folder, "ai", std::string(1, '\2') + fuzzengine::ReadAll(data + "main.ai"));
    fuzzengine::WriteSeed(folder, "weather",
                          std::string(1, '\3') + fuzzengine::ReadAll(data + "Weather.dat"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzengine::Home();
    return fuzzengine::MakeSeedsIfAsked(MakeSeeds);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    qx::_data_error = false;
    switch (data[0] & 3) {
    case 0: {
        OB ob;
        std::istringstream in(text);
        if (ob.Read(in))
            ExpectStable(ob);
        break;
    }
    case 1: {
        Pdata values;
        std::istringstream in(text);
        if (values.Read(in))
            ExpectStable(values);
        break;
    }
    case 2:
        ReadAIData(data + 1, size - 1);
        break;
    default:
        ReadWeather(data + 1, size - 1);
        break;
    }
    return 0;
}
