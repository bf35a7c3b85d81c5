#include "desktop/check_words.h"

const settings::CheckWords kDesktopCheckWords = {settings::MismatchLineJapanese,
                                                 "（設定(O)メニューの「以前の設定に戻す...」で戻せます）"};
