#include "WeatherTable.h"

#include <ostream>

namespace mkdemo {

namespace {

constexpr int FirstYear = 1914;
constexpr int FirstMonth = 8;
constexpr int LastYear = 1918;

struct MonthWeather {
    int chances[5]; // percent of days with normal, soft, mud, snow and frozen ground
    int minVisibility;
    int maxVisibility;
    int storm; // percent of days with a storm
};

constexpr MonthWeather Climate[12] = {
    {{45, 20, 15, 10, 10}, 2, 6, 10}, // January
    {{45, 20, 15, 10, 10}, 2, 6, 10}, // February
    {{50, 25, 20, 5, 0}, 3, 7, 10},   // March
    {{65, 25, 10, 0, 0}, 3, 8, 10},   // April
    {{80, 15, 5, 0, 0}, 4, 9, 5},     // May
    {{85, 10, 5, 0, 0}, 4, 10, 10},   // June
    {{85, 10, 5, 0, 0}, 4, 10, 15},   // July
    {{85, 10, 5, 0, 0}, 4, 10, 15},   // August
    {{75, 20, 5, 0, 0}, 3, 9, 10},    // September
    {{55, 30, 15, 0, 0}, 3, 7, 10},   // October
    {{40, 30, 25, 5, 0}, 2, 6, 10},   // November
    {{40, 20, 20, 10, 10}, 2, 6, 10}, // December
};

} // namespace

bool WriteWeatherTable(std::ostream& out) {
    out << "# day month year normal soft mud snow frozen min-visibility max-visibility storm\n";
    for (int year = FirstYear; year <= LastYear; ++year) {
        for (int month = year == FirstYear ? FirstMonth : 1; month <= 12; ++month) {
            const MonthWeather& weather = Climate[month - 1];
            out << 1 << ' ' << month << ' ' << year;
            for (int chance : weather.chances)
                out << ' ' << chance;
            out << ' ' << weather.minVisibility << ' ' << weather.maxVisibility << ' ' << weather.storm
                << '\n';
        }
    }
    return out.good();
}

} // namespace mkdemo
