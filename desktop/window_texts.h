#pragma once
// The fixed texts of every window, written once for every front: window
// titles, static texts, button, radio and check box captions, list column
// headings and menu entries. Plain #defines of UTF-8 string literals, so that
// a resource compiler (with `#pragma code_page(65001)`) and C++ read the same
// lines. One literal per define: resource compilers do not join adjacent
// literals. A text the logic sets while the window runs (breadcrumbs, the
// navigator's next caption, values, messages) is the logic's, not here.
//
// Each window's texts are listed in reading order, as the window shows them.

// Shared by the page frame and the windows with buttons.
#define TXT_BUTTON_NEXT "次へ"
#define TXT_BUTTON_BACK "戻る"
#define TXT_BUTTON_CANCEL "キャンセル"
#define TXT_BUTTON_OK "OK"

// Main window (dialog 102, menu 129, string 101).
#define TXT_MAIN_CAPTION "Ovra設定"
#define TXT_MAIN_ABOUT_ENTRY "バージョン情報 OvraWin(&A)..."
#define TXT_MENU_NAVI "設定ナビ(&G)"
#define TXT_MENU_NAVI_START "設定ナビ"
#define TXT_MENU_SETTINGS "設定(&O)"
#define TXT_MENU_LINE_SETUP1 "回線の基本設定"
#define TXT_MENU_LINE_SETUP2 "呼出回数・他の設定"
#define TXT_MENU_SMTP_SETUP "メール送信の設定"
#define TXT_MENU_TRANS_MAIL_SETUP "転送先と通知先の設定"
#define TXT_MENU_REPORT_SETUP "通信レポートの送信設定"
#define TXT_MENU_SETUP_LIST "設定内容の一覧表示と適用"
#define TXT_MENU_RESTORE "以前の設定に戻す..."
#define TXT_MENU_CHECK "動作確認(&C)"
#define TXT_MENU_MAIL_TEST "メール送信の動作確認"
#define TXT_MENU_HELP "ヘルプ (&H)"
#define TXT_MENU_USER_SUPPORT "ユーザーサポート・サイトへ"
#define TXT_MENU_ABOUT "本ソフトウェアのバージョン情報"
#define TXT_MENU_FIRM_VERSION "ファームウェアのバージョン情報"
#define TXT_MENU_FIRM_UPDATE "ファームウェアの更新"
#define TXT_MENU_FAX_RESCUE "最新受信データ救出 (保守用)"
#define TXT_MENU_SYSTEM_LOG "システムログ出力 (保守用)"

// About box (dialog 100). The version button's text is replaced with
// "Version " and the version when the box opens.
#define TXT_ABOUT_TITLE "バージョン情報 Ovra"
#define TXT_ABOUT_VERSION_BUTTON "Ovra"
#define TXT_ABOUT_MAKER "Copyright (C) ZEL Corporation"

// Message windows (dialogs 136 and 150); their lines come from the caller.
#define TXT_MESSAGE_TITLE "メッセージ"
// Their last line when the user tries to close one: a transfer that can stop
// stops; the others stay.
#define TXT_MESSAGE_STOPPING "中止しています・・・"
#define TXT_MESSAGE_CANNOT_STOP "Ｏｖｒａと通信中のため閉じられません。"
// The first line of the message window that shows only when the user tries
// to close a window during an operation that shows none of its own.
#define TXT_MESSAGE_BUSY "Ovraと通信中・・"

// Navigator intro page (dialog 134).
#define TXT_GUIDE_TITLE "Ｏｖｒａ：設定ナビ"
#define TXT_GUIDE_TEXT1 "設定ナビでは、Ｏｖｒａの各種設定を快適に行っていただけるようにご案内します。"
#define TXT_GUIDE_TEXT2 "（慣れてきたら、メニュー「設定」から項目を選び、直接、変更してください）"
#define TXT_GUIDE_TEXT3 "設定に順序はありませんが、設定ナビでは次の順序で進みます。"
#define TXT_GUIDE_STEP1 "・回線の基本設定"
#define TXT_GUIDE_STEP2 "・呼出回数・他の設定"
#define TXT_GUIDE_STEP3 "・メール送信の設定"
#define TXT_GUIDE_STEP4 "・転送先と通知先の指定"
#define TXT_GUIDE_STEP5 "・通信レポートの送信設定"
#define TXT_GUIDE_TEXT4 "これらの設定が完了したら、「設定内容の一覧表示と適用」に進みます。"
#define TXT_GUIDE_TEXT5 "※ 設定の現在位置は、各設定画面の上部に【 】で表示していますので参考にしてください。"
#define TXT_GUIDE_NOTE1 "設定の内容は「設定内容の一覧表示と適用」画面の「設定適用」ボタンが"
#define TXT_GUIDE_NOTE2 "押されてはじめて有効になります。このことは「設定適用」ボタンを"
#define TXT_GUIDE_NOTE3 "押すまでは試行錯誤ができることを意味します。安心して進んでください。"
#define TXT_GUIDE_TEXT6 "では、「設定の開始」ボタンを押して設定を開始してください。"
#define TXT_GUIDE_START "設定の開始"

// Line basic settings page (dialog 135).
#define TXT_LINE1_TITLE "回線の基本設定"
#define TXT_LINE1_TEXT1 "Ovraをご使用される回線のＦＡＸ番号を市外局番から入力してください。"
#define TXT_LINE1_TEXT2 "入力内容はＦＡＸ－ＩＤとして使用します。"
#define TXT_LINE1_DASH "－"
#define TXT_LINE1_TEXT3 "海外からのＦＡＸ受信があって国番号を付けたい場合や、ハイフンではなくスペースで区切りたい場合などは、"
#define TXT_LINE1_TEXT4 "こちらに自由入力してください。半角２０文字まで。"
#define TXT_LINE1_TEXT5 "ＦＡＸ－ＩＤについて詳しくお知りになりたい場合は、OvraオフィシャルサイトのFAQをご参照ください。"

// Ring count, speaker and clock page (dialog 137).
#define TXT_LINE2_TITLE "呼出回数・他の設定"
#define TXT_LINE2_TEXT1 "着信から受信開始までの呼出回数（ベルの回数）を設定します。"
#define TXT_LINE2_RING1 "１回"
#define TXT_LINE2_RING1_NOTE "ベル１回でＯｖｒａは直ちに受信動作に入ります。"
#define TXT_LINE2_RING2 "２回"
#define TXT_LINE2_RING2_NOTE "ベル２回でＯｖｒａは受信動作に入ります。"
#define TXT_LINE2_RING5 "５回"
#define TXT_LINE2_RING5_NOTE "ベル５回まで待ってＯｖｒａは受信動作に入ります。"
#define TXT_LINE2_TEXT2 "Ｏｖｒａを一般のＦＡＸ機やＦＡＸモデム等と併用する場合に、「呼出回数の設定」という確実かつ簡単で、"
#define TXT_LINE2_TEXT3 "分かりやすい設定によって、お望みの動作をさせることができます。"
#define TXT_LINE2_TEXT4 "詳細はＯｖｒａオフィシャルサイトで解説していますので、後ほど、是非、ご参照ください。"
#define TXT_LINE2_TEXT5 "あとで変更できますから、最初は２回のままで進んでください。"
#define TXT_LINE2_TEXT6 "Ｏｖｒａに搭載されているスピーカーのＯＮかＯＦＦを設定します。"
#define TXT_LINE2_SPEAKER_ON "ＯＮ"
#define TXT_LINE2_SPEAKER_OFF "ＯＦＦ"
#define TXT_LINE2_TEXT7 "音量は極めて小さいので、最初はＯＮでよろしいかと思います。"
#define TXT_LINE2_TEXT8 "Ｏｖｒａに搭載されている時計に、日付と時刻を設定します。"
#define TXT_LINE2_TEXT9 "パソコンに設定されている日付と時刻を取得して設定しますので、事前にパソコンの日付と時刻をご確認のうえ、"
#define TXT_LINE2_TEXT10 "「日時取得」ボタンを押してください。"
#define TXT_LINE2_GET_TIME "日時取得"

// Mail sending page (dialog 139).
#define TXT_SMTP_TITLE "メール送信の設定"
#define TXT_SMTP_TEXT1 "Ｏｖｒａは受信したＦＡＸをメールで送信しますので、送信元メールアドレスを設定しておく必要があります。"
#define TXT_SMTP_TEXT2 "ここの設定は、やや専門的になりますので、できればＬＡＮ管理者にご相談されることをおすすめします。"
#define TXT_SMTP_TEXT3 "Ｏｖｒａオフィシャルサイトでも解説していますので、是非、ご参照ください。"
#define TXT_SMTP_ACCOUNT "メールアカウント名"
#define TXT_SMTP_PASSWORD "メールパスワード"
#define TXT_SMTP_SERVER "送信メールサーバー (ＳＭＴＰサーバー)"
#define TXT_SMTP_SENDER "メールアドレス（送信元）"
#define TXT_SMTP_PORT "ポート番号（ＳＭＴＰ） 選択してください"
#define TXT_SMTP_PORT_587 "587"
#define TXT_SMTP_PORT_25 "25"
#define TXT_SMTP_TEXT4 "ポート番号の選択は、通常は出荷時設定（５８７番）のままで先へ進んでください。"
#define TXT_SMTP_TEXT5 "自前のメール送信（ＳＭＴＰ）サーバーをご利用の場合や、固定ＩＰアドレスをご利用の場合は、２５番を選んでください。"
#define TXT_SMTP_TEXT6 "５８７番の場合はＳＭＴＰ認証を有効にします。２５番の場合はＳＭＴＰ認証を無効にします。"
#define TXT_SMTP_TEXT7 "通常は、日常的にご使用のメールアドレスでよろしいかと思いますが、フリーメール等、一部のアドレスは"
#define TXT_SMTP_TEXT8 "ご使用になれません。必ず、プロバイダから正規に発行されたアドレスを設定してください。"
#define TXT_SMTP_TEXT9 "なお、当社では、お客様のご要望により、Ｏｖｒａ専用のメールアドレスをご提供しています。"

// Forwarding and notification page (dialog 140).
#define TXT_TRANS_TITLE "転送先と通知先の指定"
#define TXT_TRANS_TEXT1 "受信したＦＡＸを添付して送信する転送先メールアドレスを指定します。"
#define TXT_TRANS_TEXT2 "転送先メールアドレスは二つまで指定できます。"
#define TXT_TRANS_FORWARD1 "転送先メールアドレス（１）"
#define TXT_TRANS_FORWARD2 "転送先メールアドレス（２）"
#define TXT_TRANS_NOTIFY "通知先メールアドレス"
#define TXT_TRANS_OPTIONAL "（任意）"
#define TXT_TRANS_AGAIN "（念のためもう一度入力）"
#define TXT_TRANS_TEXT3 "次に、ＦＡＸを受信したことを通知（お知らせ）する通知先メールアドレスを指定します。"
#define TXT_TRANS_TEXT4 "ＦＡＸ－ＩＤ、受信日時、受信した枚数が記されたテキスト形式のメールです。"
#define TXT_TRANS_TEXT5 "携帯電話のメールアドレスなどがおすすめです。設定は任意です。"

// Communication report page (dialog 141).
#define TXT_REPORT_TITLE "通信レポートの送信設定"
#define TXT_REPORT_TEXT1 "ここでは、通信レポートに関する設定を行います。"
#define TXT_REPORT_TEXT2 "まず、通信レポートの送信先メールアドレスを設定します。"
#define TXT_REPORT_TEXT3 "通常は、「転送先のメールアドレス（１）」が適していますので、自動入力ボタンを押してください。"
#define TXT_REPORT_TEXT4 "別のメールアドレスにする場合は手入力してください。"
#define TXT_REPORT_ADDRESS "メールアドレス"
#define TXT_REPORT_AGAIN "（念のためもう一度入力）"
#define TXT_REPORT_AUTO_FILL "自動入力"
#define TXT_REPORT_TEXT5 "次に、通信レポートを送信する曜日と時刻を設定します。"
#define TXT_REPORT_DAYS "曜日指定"
#define TXT_REPORT_MONDAY "月曜"
#define TXT_REPORT_TUESDAY "火曜"
#define TXT_REPORT_WEDNESDAY "水曜"
#define TXT_REPORT_THURSDAY "木曜"
#define TXT_REPORT_FRIDAY "金曜"
#define TXT_REPORT_SATURDAY "土曜"
#define TXT_REPORT_SUNDAY "日曜"
#define TXT_REPORT_SEVERAL "（複数選択可）"
#define TXT_REPORT_TIME "送信時刻"
#define TXT_REPORT_COLON "："
#define TXT_REPORT_24H "（２４時間表示）"
#define TXT_REPORT_TEXT6 "通信レポートの送信は、Ｏｖｒａ本体、設定内容、ＬＡＮ回線、プロバイダ、メールサーバーが"
#define TXT_REPORT_TEXT7 "それぞれ正常な状態にあることを確認し、通信の信頼性を検証するためでもありますので、"
#define TXT_REPORT_TEXT8 "通信レポートの送信を無効にすることはできません。"

// Settings list page (dialog 142) and the wait window (dialog 152).
#define TXT_LIST_TITLE "設定内容の一覧表示と適用"
#define TXT_LIST_TEXT1 "現在の設定内容は次の通りです。確認してください。"
#define TXT_LIST_COLUMN_STEP "手順名"
#define TXT_LIST_COLUMN_ITEM "項目名"
#define TXT_LIST_COLUMN_CONTENT "内容"
#define TXT_LIST_TEXT2 "設定内容に問題がなければ、下の「設定適用」ボタンをクリックしてください。"
#define TXT_LIST_TEXT3 "設定内容がＯｖｒａに保存されます。保存先はＯｖｒａのフラッシュメモリですので、"
#define TXT_LIST_TEXT4 "ＵＳＢケーブルを抜いても、ＡＣアダプターを抜いても消えません。"
#define TXT_LIST_TEXT5 "修正が必要な場合は、下の「戻る」ボタンをクリックして、該当する設定画面で修正してください。"
#define TXT_LIST_TEXT6 "設定の内容は下の「設定適用」が押されてはじめて有効になります。"
#define TXT_LIST_TEXT7 "ＰＣの機種によっては、設定完了まで３０秒程度かかります。"
#define TXT_LIST_APPLY "設定適用"
#define TXT_WAIT_TITLE "Ｏｖｒａ：設定ガイド 【設定中】"
#define TXT_WAIT_TEXT1 "設定内容をＯｖｒａに適用しています。"
#define TXT_WAIT_TEXT2 "ＰＣの機種によって異なりますが、設定完了まで３０秒程度かかります。"
#define TXT_WAIT_TEXT3 "しばらくお待ちください・・・"
// The step of the apply running now, and why Escape does not close the window.
#define TXT_WAIT_STEP_READING "Ｏｖｒａの設定を読み出しています・・・"
#define TXT_WAIT_STEP_WRITING "設定をＯｖｒａに書き込んでいます・・・"
#define TXT_WAIT_STEP_RESTARTING "Ｏｖｒａの再起動を待っています・・・"
#define TXT_WAIT_STEP_CHECKING "書き込んだ設定を確かめています・・・"
#define TXT_WAIT_CANNOT_STOP "書き込みを途中で止めると設定が壊れるため、中止できません。"

// Completion page (dialog 143).
#define TXT_POST_TITLE "設定完了"
#define TXT_POST_TEXT1 "設定が完了しました。"
#define TXT_POST_TEXT2 "メニュー「動作確認」で、メール送信の動作確認ができます。"
#define TXT_POST_TEXT3 "Ｏｖｒａから「通信レポート送信先メールアドレス」宛てに試験メールが送信されます。"
#define TXT_POST_TEXT4 "普段お使いのメールソフトで受信を確認してください。確認できたら、それをもって、"
#define TXT_POST_TEXT5 "Ｏｖｒａ本体、設定内容、ＬＡＮ回線、プロバイダ、メールサーバーのすべてが正常であることを意味します。"
#define TXT_POST_TEXT6 "また、知人等に依頼し、実際にＦＡＸを送信してもらい、最終的な動作確認を行ってください。"
#define TXT_POST_TEXT7 "今後は、Ｏｖｒａで、新しいＦＡＸ受信のあり方を堪能してください。"
#define TXT_POST_TEXT8 "【ご参考】"
#define TXT_POST_TEXT9 "設定内容の変更はいつでも行えます。"
#define TXT_POST_TEXT10 "設定内容の一部を変更する場合は、メニュー「設定」から項目を選び、直接変更してください。"
#define TXT_POST_TEXT11 "変更すると「設定内容の一覧表示と適用」において、変更した項目に（更新）の文字が付加されます。"
#define TXT_POST_TEXT12 "設定ナビを利用しても、もちろんＯＫです。"
#define TXT_POST_OK "ＯＫ"

// Restore of a backup (dialog 161).
#define TXT_RESTORE_TITLE "以前の設定に戻す"
#define TXT_RESTORE_TEXT1 "設定を書き込むたびに、それまでのOvraの設定をバックアップとして保存しています。"
#define TXT_RESTORE_LIST "戻すバックアップ(&B):"
#define TXT_RESTORE_COLUMN_TIME "保存した日時"
#define TXT_RESTORE_COLUMN_CHANGES "今の設定と異なる項目"
#define TXT_RESTORE_TEXT2 "バックアップを選んで「戻す」を押すと、変わる項目を確かめてから戻します。"
#define TXT_RESTORE_OK "戻す"

// Mail sending test (dialog 144).
#define TXT_MAIL_TEST_TITLE "メール送信確認"

// Firmware update progress (dialog 130).
#define TXT_FIRMUP_TITLE "Ovraファームの更新中"
#define TXT_FIRMUP_STOP "中止"
// Why Escape and the close box leave the window while the device writes its flash.
#define TXT_FIRMUP_CANNOT_STOP "書き込み中に止めるとファームが消えるため、中止できません。"

// Maintenance console (dialog 132, menu 133).
#define TXT_CONSOLE_TITLE "OvraWin 動作確認"
#define TXT_CONSOLE_SEND "コマンド送信"
#define TXT_CONSOLE_SAVE "ログ保存"
#define TXT_CONSOLE_MENU_DEVICE "Ovra本体設定"
#define TXT_CONSOLE_MENU_FORMAT "フォーマット"
#define TXT_CONSOLE_MENU_ERASE "設定値初期化"
#define TXT_CONSOLE_MENU_SET_CLOCK "時刻校正"
#define TXT_CONSOLE_MENU_READ_CLOCK "時刻読み出し"
#define TXT_CONSOLE_MENU_SEND_FILE "設定ファイル転送"
#define TXT_CONSOLE_MENU_SERIAL_NO "製品連番"
#define TXT_CONSOLE_MENU_FILES "PC設定ファイル"
#define TXT_CONSOLE_MENU_LOAD_FILE "PCファイルから設定を読出"
#define TXT_CONSOLE_MENU_SAVE_FILE "Ovraから設定をPCファイルへ保存"
#define TXT_CONSOLE_MENU_DECODE_LOG "ログの復号化"

// Product serial number (dialog 149).
#define TXT_SERIAL_TITLE "製品連番編集"
#define TXT_SERIAL_WRITE "書き込み"

// What a screen reader calls the input controls that have no label of their
// own on screen (desktop/control_names.h).
#define TXT_NAME_FAX_NUMBER "ＦＡＸ番号で入力"
#define TXT_NAME_FAX_PART1 "ＦＡＸ番号（市外局番）"
#define TXT_NAME_FAX_PART2 "ＦＡＸ番号（市内局番）"
#define TXT_NAME_FAX_PART3 "ＦＡＸ番号（加入者番号）"
#define TXT_NAME_FAX_FREE_KIND "自由入力"
#define TXT_NAME_FAX_FREE "ＦＡＸ－ＩＤ（自由入力）"
#define TXT_NAME_DATE_TIME "設定する日時"
#define TXT_NAME_REPORT_MINUTE "送信時刻（分）"
#define TXT_NAME_MAIL_TEST_OUTPUT "送信確認の経過"
#define TXT_NAME_CONSOLE_OUTPUT "Ovraとのやりとり"
#define TXT_NAME_CONSOLE_COMMAND "送信するコマンド"
#define TXT_NAME_SERIAL_NO "製品連番"
