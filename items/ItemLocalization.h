#pragma once
// The texts of one item in one menu language. Only `name` is ever shown; the other three travel
// with the record for the item pages.

#include <string>

struct ItemLocalization {
    std::string name = "Название";
    std::string category = "Обычный";
    std::string title = "Заголовок";
    std::string description = "Описание";
};
