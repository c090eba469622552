// A key database as a service's might look: streets of a town, houses with
// letters and fractions here and there, corpus and entrance, one to three
// keys per entrance with their check bytes, a comment on some, one default
// key per address, in the program's order. The same row count gives the
// same file.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "Cp1251.h"
#include "key_database.h"
#include "key_text.h"
#include "records.h"
#include "reporter.h"

namespace {

const char* const kStreets[] = {
    "Ленина",      "Мира",           "Советская",  "Гагарина",    "Садовая",      "Школьная",      "Молодёжная",
    "Центральная", "Лесная",         "Набережная", "Октябрьская", "Пушкина",      "Комсомольская", "Кирова",
    "Победы",      "Строителей",     "Заводская",  "Полевая",     "Первомайская", "Чапаева",       "Рабочая",
    "Зелёная",     "Маршала Жукова", "Южная",      "Северная",    "Колхозная",    "Пролетарская",  "Луговая",
    "Юбилейная",   "Космонавтов",    "Дружбы",     "Калинина",    "Свердлова",    "Фрунзе",        "Карла Маркса",
    "Горького",    "Чехова",         "Лермонтова", "Толстого",    "Есенина",      "Энтузиастов",   "Парковая",
    "Вокзальная",  "Речная",         "Солнечная",  "Весенняя",    "Новая",        "Спортивная",
};

const char* const kComments[] = {"кв. 1",      "у консьержа", "запасной", "кв. 45, старый", "от подвала",  "мастер",
                                 "от калитки", "дубликат",    "кв. 112",  "синий брелок",   "выдан 12.03", "с чипом"};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUT.dbf [ROWS]\n", argv[0]);
        return 2;
    }
    // strtol takes the leading digits, so "10x" gives 10. Text with no digits gives 0 and is
    // rejected below, as are negative counts.
    const long wanted = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 2000;
    if (wanted <= 0) {
        std::fprintf(stderr, "ROWS must be a positive number\n");
        return 2;
    }
    const auto rows = static_cast<std::size_t>(wanted);
    // Every value below comes from this one generator in a fixed order of calls. Reordering or
    // adding a pick changes the whole file for the same row count.
    std::mt19937 random(static_cast<unsigned>(rows));
    // The modulo gives a value from 0 to n-1, so pick(7) == 0 holds for about one draw in seven.
    auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };

    NullReporter report;
    DatabaseModel model(report);
    while (model.Rows.size() < rows) {
        BaseRecord address;
        address.Street = cp1251::FromUtf8(kStreets[pick(std::size(kStreets))]);
        // Houses run from 1 to 120. About one in seven gets a letter and about one in fifteen gets
        // a fraction from /1 to /4, so 37б/2 can occur.
        address.House = std::to_string(1 + pick(120));
        if (pick(7) == 0) address.House += cp1251::FromUtf8(pick(2) ? "а" : "б");
        if (pick(15) == 0) address.House += "/" + std::to_string(1 + pick(4));
        // Corpus is 0 about four times in five, otherwise 1 to 3. Entrance is 0 about one time in
        // ten, otherwise 1 to 8.
        address.Corpus = pick(5) == 0 ? static_cast<int32_t>(1 + pick(3)) : 0;
        address.Entrance = pick(10) == 0 ? 0 : static_cast<int32_t>(1 + pick(8));
        const std::size_t keys = 1 + pick(3);
        // Each address gets one to three keys, but the loop stops at the wanted count, so the last
        // address can have fewer. A ROWS of 1 gives one address with one key.
        for (std::size_t k = 0; k < keys && model.Rows.size() < rows; ++k) {
            BaseRecord row = address;
            char hex[17];
            std::snprintf(hex, sizeof hex, "00%06X%06X01", static_cast<unsigned>(random() & 0xFFFFFF),
                          static_cast<unsigned>(random() & 0xFFFFFF));
            row.KeyHex = hex;
            SetKeyCrc(row.KeyHex, false);
            if (pick(3) == 0) row.Report = cp1251::FromUtf8(kComments[pick(std::size(kComments))]);
            // The first key of each address is marked default. Addresses are drawn independently,
            // so the same address can come up again later.
            row.KeyDef = k == 0;
            model.Rows.push_back(std::move(row));
        }
    }
    model.NormalizeDefaultKeys();
    if (!SaveKeyDatabase(model, argv[1])) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
