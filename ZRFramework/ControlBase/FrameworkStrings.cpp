/*
 * Turns a compile-time table of translated texts into the string table object that the whole
 * process shares. Data moves in three steps: the constant rows hold pointers to literals,
 * BuiltInEntries copies them into a map keyed by text id and then by language, and
 * GetFrameworkStringTable creates the table from that map and hands out references to it. The map
 * and the table are function-local statics, so nothing is built until the first request and later
 * requests reuse both. Texts and languages are tied together by position alone, so the order
 * within a row matters as much as the words.
 */
#include "ZRFramework/ControlBase/FrameworkStrings.h"

#include <cstddef>
#include <cstdint>

namespace ZR {

namespace {

// The languages of every entry, in the order of the texts below.
constexpr uint32_t kLanguages[] = {9, 10, 7, 17, 12, 16, 18, 0x7C04, 4};
// Derived from the array, so it follows when a language is added: nine 4-byte identifiers give 36
// / 4 = 9. The same constant sizes the texts of each row and bounds the loop that pairs them with
// languages, which keeps those two from drifting apart. Raising it does not supply the new texts;
// each row still has to be extended by hand.
constexpr size_t kLanguageCount = sizeof(kLanguages) / sizeof(kLanguages[0]);

// One row of the table: a text id and its translations. It holds only pointers to string literals,
// which live for the whole program, so the array of rows can be a compile-time constant and owns
// nothing. Where a text has placeholders, its translations carry the same ones in the same order,
// for example "%d" and then "%s" in "GL_ERROR_MESSAGE_MAKE_CONTEXT_CURRENT". A new translation has
// to keep that order, because one set of arguments serves whichever language is chosen.
struct SBuiltInString {
  // The key under which the row enters the map. Nothing here checks for a repeated id, so a new
  // row needs one that no other row uses.
  const wchar_t *id;
  // texts[i] is in the language kLanguages[i]: in "EDIT_CUT", texts[2] is "Ausschneiden" and
  // kLanguages[2] is 7. Too many texts do not compile, but too few do, and the remaining pointers
  // are then null, so each row must give all of them. Watch the commas: neighbouring literals
  // without one are joined into a single text, which is how the long messages are wrapped. A comma
  // lost between two languages would merge them and move every later text of the row to the wrong
  // language.
  const wchar_t *texts[kLanguageCount];
};

// In the order the table is built. "EXCEPTION_ID" has two spaces after its first sentence in
// every language.
constexpr SBuiltInString kStrings[] = {
    {L"UNDO_IN_PROGRESS",
     {L"Undo in progress...", L"Deshaciendo...", L"Rückgängig machen läuft...",
      L"元に戻しています...", L"Annulation en cours...", L"Annullamento in corso...",
      L"실행 취소 중...", L"正在復原...", L"正在撤销..."}},
    {L"REDO_IN_PROGRESS",
     {L"Redo in progress...", L"Rehaciendo...", L"Wiederherstellen läuft...",
      L"やり直しています...", L"Rétablissement en cours...", L"Ripristino in corso...",
      L"다시 실행 중...", L"正在取消復原...", L"正在重做..."}},
    {L"EXCEPTION_ID",
     {L"The application has encountered Error ID %d.  Please contact Halverd Technical Support.",
      L"La aplicación ha encontrado el error con ID %d.  Póngase en contacto con el servicio "
      L"técnico de Halverd.",
      L"Die Anwendung hat den Fehler mit der ID %d festgestellt.  Bitte wenden Sie sich an den "
      L"technischen Support von Halverd.",
      L"アプリケーションでエラー ID %d が発生しました。  Halverd テクニカル "
      L"サポートにお問い合わせください。",
      L"L'application a rencontré l'erreur ID %d.  Veuillez contacter le support technique de "
      L"Halverd.",
      L"L'applicazione ha riscontrato l'errore ID %d.  Contattare il supporto tecnico Halverd.",
      L"응용 프로그램에서 오류 ID %d이(가) 발생했습니다.  Halverd 기술 지원팀에 문의하십시오.",
      L"應用程式發生錯誤 ID %d。  請聯絡 Halverd 技術支援。",
      L"应用程序遇到错误 ID %d。  请联系 Halverd 技术支持。"}},
    {L"EDIT_CUT",
     {L"Cut", L"Cortar", L"Ausschneiden", L"切り取り", L"Couper", L"Taglia", L"잘라내기", L"剪下",
      L"剪切"}},
    {L"EDIT_COPY",
     {L"Copy", L"Copiar", L"Kopieren", L"コピー", L"Copier", L"Copia", L"복사", L"複製", L"拷贝"}},
    {L"EDIT_PASTE",
     {L"Paste", L"Pegar", L"Einfügen", L"貼り付け", L"Coller", L"Incolla", L"붙여넣기", L"貼上",
      L"粘贴"}},
    {L"EDIT_DELETE",
     {L"Delete", L"Eliminar", L"Löschen", L"削除", L"Supprimer", L"Elimina", L"삭제", L"刪除",
      L"删除"}},
    {L"STARTUP_ERROR",
     {L"The application encountered problems during startup and will now close.",
      L"La aplicación ha encontrado problemas durante el inicio y se cerrará.",
      L"Beim Start der Anwendung sind Probleme aufgetreten. Sie wird jetzt beendet.",
      L"アプリケーションの起動中に問題が発生したため、終了します。",
      L"L'application a rencontré des problèmes au démarrage et va maintenant se fermer.",
      L"L'applicazione ha riscontrato problemi durante l'avvio e verrà chiusa.",
      L"응용 프로그램을 시작하는 동안 문제가 발생하여 지금 종료됩니다.",
      L"應用程式在啟動時發生問題，現在將關閉。", L"应用程序在启动时遇到问题，现在将关闭。"}},
    {L"STARTUP_ERROR_CAPTION",
     {L"Error", L"Error", L"Fehler", L"エラー", L"Erreur", L"Errore", L"오류", L"錯誤", L"错误"}},
    {L"ERRORPNG_OPEN",
     {L"[read_png_file] File %s could not be opened for reading",
      L"[read_png_file] No se pudo abrir el archivo %s para lectura",
      L"[read_png_file] Die Datei %s konnte nicht zum Lesen geöffnet werden",
      L"[read_png_file] ファイル %s を読み込み用に開けませんでした",
      L"[read_png_file] Impossible d'ouvrir le fichier %s en lecture",
      L"[read_png_file] Impossibile aprire il file %s in lettura",
      L"[read_png_file] 읽기 위해 파일 %s을(를) 열 수 없습니다",
      L"[read_png_file] 無法開啟檔案 %s 以供讀取", L"[read_png_file] 无法打开文件 %s 进行读取"}},
    {L"ERRORPNG_NOT_PNG",
     {L"[read_png_file] File %s is not recognized as a PNG file",
      L"[read_png_file] El archivo %s no se reconoce como archivo PNG",
      L"[read_png_file] Die Datei %s wird nicht als PNG-Datei erkannt",
      L"[read_png_file] ファイル %s は PNG ファイルとして認識されません",
      L"[read_png_file] Le fichier %s n'est pas reconnu comme un fichier PNG",
      L"[read_png_file] Il file %s non è riconosciuto come file PNG",
      L"[read_png_file] 파일 %s은(는) PNG 파일로 인식되지 않습니다",
      L"[read_png_file] 檔案 %s 無法識別為 PNG 檔案",
      L"[read_png_file] 文件 %s 无法识别为 PNG 文件"}},
    {L"ERRORPNG_READ_STRUCT",
     {L"[read_png_file] png_create_read_struct failed",
      L"[read_png_file] Error de png_create_read_struct",
      L"[read_png_file] png_create_read_struct ist fehlgeschlagen",
      L"[read_png_file] png_create_read_struct に失敗しました",
      L"[read_png_file] Échec de png_create_read_struct",
      L"[read_png_file] png_create_read_struct non riuscito",
      L"[read_png_file] png_create_read_struct 실패",
      L"[read_png_file] png_create_read_struct 失敗",
      L"[read_png_file] png_create_read_struct 失败"}},
    {L"ERRORPNG_INFO_STRUCT_READ",
     {L"[read_png_file] png_create_info_struct failed",
      L"[read_png_file] Error de png_create_info_struct",
      L"[read_png_file] png_create_info_struct ist fehlgeschlagen",
      L"[read_png_file] png_create_info_struct に失敗しました",
      L"[read_png_file] Échec de png_create_info_struct",
      L"[read_png_file] png_create_info_struct non riuscito",
      L"[read_png_file] png_create_info_struct 실패",
      L"[read_png_file] png_create_info_struct 失敗",
      L"[read_png_file] png_create_info_struct 失败"}},
    {L"ERRORPNG_INIT_IO",
     {L"[read_png_file] Error during init_io", L"[read_png_file] Error durante init_io",
      L"[read_png_file] Fehler bei init_io", L"[read_png_file] init_io 中にエラーが発生しました",
      L"[read_png_file] Erreur pendant init_io", L"[read_png_file] Errore durante init_io",
      L"[read_png_file] init_io 중 오류 발생", L"[read_png_file] init_io 期間發生錯誤",
      L"[read_png_file] init_io 期间出错"}},
    {L"ERRORPNG_READ_IMAGE",
     {L"[read_png_file] Error during read_image", L"[read_png_file] Error durante read_image",
      L"[read_png_file] Fehler bei read_image",
      L"[read_png_file] read_image 中にエラーが発生しました",
      L"[read_png_file] Erreur pendant read_image", L"[read_png_file] Errore durante read_image",
      L"[read_png_file] read_image 중 오류 발생", L"[read_png_file] read_image 期間發生錯誤",
      L"[read_png_file] read_image 期间出错"}},
    {L"ERRORPNG_OPEN_FOR_WRITING",
     {L"[write_png_file] File %s could not be opened for writing",
      L"[write_png_file] No se pudo abrir el archivo %s para escritura",
      L"[write_png_file] Die Datei %s konnte nicht zum Schreiben geöffnet werden",
      L"[write_png_file] ファイル %s を書き込み用に開けませんでした",
      L"[write_png_file] Impossible d'ouvrir le fichier %s en écriture",
      L"[write_png_file] Impossibile aprire il file %s in scrittura",
      L"[write_png_file] 쓰기 위해 파일 %s을(를) 열 수 없습니다",
      L"[write_png_file] 無法開啟檔案 %s 以供寫入", L"[write_png_file] 无法打开文件 %s 进行写入"}},
    {L"ERRORPNG_WRITE_STRUCT",
     {L"[write_png_file] png_create_write_struct failed",
      L"[write_png_file] Error de png_create_write_struct",
      L"[write_png_file] png_create_write_struct ist fehlgeschlagen",
      L"[write_png_file] png_create_write_struct に失敗しました",
      L"[write_png_file] Échec de png_create_write_struct",
      L"[write_png_file] png_create_write_struct non riuscito",
      L"[write_png_file] png_create_write_struct 실패",
      L"[write_png_file] png_create_write_struct 失敗",
      L"[write_png_file] png_create_write_struct 失败"}},
    {L"ERRORPNG_INFO_STRUCT_WRITE",
     {L"[write_png_file] png_create_info_struct failed",
      L"[write_png_file] Error de png_create_info_struct",
      L"[write_png_file] png_create_info_struct ist fehlgeschlagen",
      L"[write_png_file] png_create_info_struct に失敗しました",
      L"[write_png_file] Échec de png_create_info_struct",
      L"[write_png_file] png_create_info_struct non riuscito",
      L"[write_png_file] png_create_info_struct 실패",
      L"[write_png_file] png_create_info_struct 失敗",
      L"[write_png_file] png_create_info_struct 失败"}},
    {L"ERRORPNG_WRITE_HEADER",
     {L"[write_png_file] Error during writing header",
      L"[write_png_file] Error al escribir el encabezado",
      L"[write_png_file] Fehler beim Schreiben des Headers",
      L"[write_png_file] ヘッダーの書き込み中にエラーが発生しました",
      L"[write_png_file] Erreur lors de l'écriture de l'en-tête",
      L"[write_png_file] Errore durante la scrittura dell'intestazione",
      L"[write_png_file] 헤더를 쓰는 중 오류 발생", L"[write_png_file] 寫入標頭時發生錯誤",
      L"[write_png_file] 写入标头时出错"}},
    {L"ERRORPNG_WRITE_BYTES",
     {L"[write_png_file] Error during writing bytes",
      L"[write_png_file] Error al escribir los bytes",
      L"[write_png_file] Fehler beim Schreiben der Bytes",
      L"[write_png_file] バイトの書き込み中にエラーが発生しました",
      L"[write_png_file] Erreur lors de l'écriture des octets",
      L"[write_png_file] Errore durante la scrittura dei byte",
      L"[write_png_file] 바이트를 쓰는 중 오류 발생", L"[write_png_file] 寫入位元組時發生錯誤",
      L"[write_png_file] 写入字节时出错"}},
    {L"ERRORPNG_END_OF_WRITE",
     {L"[write_png_file] Error during end of write",
      L"[write_png_file] Error al finalizar la escritura",
      L"[write_png_file] Fehler beim Abschließen des Schreibvorgangs",
      L"[write_png_file] 書き込みの終了中にエラーが発生しました",
      L"[write_png_file] Erreur lors de la fin de l'écriture",
      L"[write_png_file] Errore durante la fine della scrittura",
      L"[write_png_file] 쓰기를 마치는 중 오류 발생", L"[write_png_file] 結束寫入時發生錯誤",
      L"[write_png_file] 结束写入时出错"}},
    {L"GL_ERROR_CAPTION",
     {L"OpenGL Error", L"Error de OpenGL", L"OpenGL-Fehler", L"OpenGL エラー", L"Erreur OpenGL",
      L"Errore OpenGL", L"OpenGL 오류", L"OpenGL 錯誤", L"OpenGL 错误"}},
    {L"GL_ERROR_MESSAGE_GET_PROC_ADDRESS",
     {L"wglGetProcAddress(\"wglGetExtensionsStringARB\") failed with error %d: %s.",
      L"wglGetProcAddress(\"wglGetExtensionsStringARB\") falló con el error %d: %s.",
      L"wglGetProcAddress(\"wglGetExtensionsStringARB\") ist mit Fehler %d fehlgeschlagen: %s.",
      L"wglGetProcAddress(\"wglGetExtensionsStringARB\") がエラー %d で失敗しました: %s。",
      L"wglGetProcAddress(\"wglGetExtensionsStringARB\") a échoué avec l'erreur %d : %s.",
      L"wglGetProcAddress(\"wglGetExtensionsStringARB\") non riuscito con errore %d: %s.",
      L"wglGetProcAddress(\"wglGetExtensionsStringARB\")이(가) 오류 %d(으)로 실패했습니다: %s.",
      L"wglGetProcAddress(\"wglGetExtensionsStringARB\") 失敗，錯誤 %d：%s。",
      L"wglGetProcAddress(\"wglGetExtensionsStringARB\") 失败，错误 %d：%s。"}},
    {L"GL_ERROR_MESSAGE_MAKE_CONTEXT_CURRENT",
     {L"wglMakeCurrent failed with error %d: %s.", L"wglMakeCurrent falló con el error %d: %s.",
      L"wglMakeCurrent ist mit Fehler %d fehlgeschlagen: %s.",
      L"wglMakeCurrent がエラー %d で失敗しました: %s。",
      L"wglMakeCurrent a échoué avec l'erreur %d : %s.",
      L"wglMakeCurrent non riuscito con errore %d: %s.",
      L"wglMakeCurrent이(가) 오류 %d(으)로 실패했습니다: %s.",
      L"wglMakeCurrent 失敗，錯誤 %d：%s。", L"wglMakeCurrent 失败，错误 %d：%s。"}},
    {L"GL_ERROR_MESSAGE_SET_PIXEL_FORMAT",
     {L"SetPixelFormat failed.", L"SetPixelFormat falló.", L"SetPixelFormat ist fehlgeschlagen.",
      L"SetPixelFormat に失敗しました。", L"Échec de SetPixelFormat.",
      L"SetPixelFormat non riuscito.", L"SetPixelFormat에 실패했습니다.", L"SetPixelFormat 失敗。",
      L"SetPixelFormat 失败。"}},
    {L"GL_ERROR_MESSAGE_CREATE_CONTEXT",
     {L"wglCreateContext failed.", L"wglCreateContext falló.",
      L"wglCreateContext ist fehlgeschlagen.", L"wglCreateContext に失敗しました。",
      L"Échec de wglCreateContext.", L"wglCreateContext non riuscito.",
      L"wglCreateContext에 실패했습니다.", L"wglCreateContext 失敗。", L"wglCreateContext 失败。"}},
    {L"GL_ERROR_MESSAGE_CHOOSE_PIXEL_FORMAT",
     {L"ChoosePixelFormat failed.", L"ChoosePixelFormat falló.",
      L"ChoosePixelFormat ist fehlgeschlagen.", L"ChoosePixelFormat に失敗しました。",
      L"Échec de ChoosePixelFormat.", L"ChoosePixelFormat non riuscito.",
      L"ChoosePixelFormat에 실패했습니다.", L"ChoosePixelFormat 失敗。",
      L"ChoosePixelFormat 失败。"}},
    {L"GL_ERROR_UPDATE_DRIVER",
     {L"Updating your video card driver, with the latest driver from the manufacturer of your "
      L"video card, may solve this issue.",
      L"Actualizar el controlador de la tarjeta de vídeo con el más reciente del fabricante de la "
      L"tarjeta puede resolver este problema.",
      L"Eine Aktualisierung des Grafikkartentreibers auf die neueste Version des "
      L"Grafikkartenherstellers kann dieses Problem beheben.",
      L"ビデオ カードのドライバーを、ビデオ "
      L"カードの製造元の最新ドライバーに更新すると、この問題が解決する場合があります。",
      L"La mise à jour du pilote de votre carte vidéo avec le dernier pilote du fabricant de votre "
      L"carte vidéo peut résoudre ce problème.",
      L"L'aggiornamento del driver della scheda video con il driver più recente del produttore "
      L"della scheda video potrebbe risolvere il problema.",
      L"비디오 카드 제조업체의 최신 드라이버로 비디오 카드 드라이버를 업데이트하면 이 문제가 "
      L"해결될 수 있습니다.",
      L"將顯示卡驅動程式更新為顯示卡製造商提供的最新版本，可能會解決此問題。",
      L"将显卡驱动程序更新为显卡制造商提供的最新版本，可能会解决此问题。"}},
    {L"HOURS_SINGULAR",
     {L"Hour", L"hora", L"Stunde", L"時間", L"heure", L"Ora", L"시간", L"小時", L"小时"}},
    {L"HOURS_PLURAL",
     {L"Hours", L"horas", L"Stunden", L"時間", L"heures", L"Ore", L"시간", L"小時", L"小时"}},
    {L"MINUTES_SINGULAR",
     {L"Minute", L"minuto", L"Minute", L"分", L"minute", L"Minuto", L"분", L"分鐘", L"分钟"}},
    {L"MINUTES_PLURAL",
     {L"Minutes", L"minutos", L"Minuten", L"分", L"minutes", L"Minuti", L"분", L"分鐘", L"分钟"}},
    {L"SECONDS_SINGULAR",
     {L"Second", L"segundo", L"Sekunde", L"秒", L"seconde", L"Secondo", L"초", L"秒", L"秒"}},
    {L"SECONDS_PLURAL",
     {L"Seconds", L"segundos", L"Sekunden", L"秒", L"secondes", L"Secondi", L"초", L"秒", L"秒"}},
    {L"REMAINING",
     {L"Remaining", L"restantes", L"verbleibend", L"残り", L"restantes", L"Rimanenti", L"남은 시간",
      L"剩餘", L"剩余"}},
};

// Gives the map form of the rows, built once and kept until process exit. The reference it returns
// stays valid for that whole time, so a caller may keep it without copying the map. The constant
// rows remain the only place to edit; nothing is added to the map after it has been built.
const LStringTable::EntryMap &BuiltInEntries() {
  // The lambda is called on the spot, which lets the map be filled by a loop and still be const
  // afterwards. The language runs the initialiser of a local static once, and makes other threads
  // that arrive meanwhile wait for it, so a half-filled map is not visible to them. If an
  // allocation throws during the build, the static stays uninitialised and the next call starts
  // again.
  static const LStringTable::EntryMap entries = [] {
    LStringTable::EntryMap map;
    for (const SBuiltInString &row : kStrings) {
      // Declared inside the loop so that each row starts with no translations. Moved outside, it
      // would still hold the languages of the row before.
      NamedMap entry;
      // Walks the languages and the row's texts with one index; this is the only place where the
      // two arrays meet.
      for (size_t i = 0; i < kLanguageCount; ++i) {
        // Copies the literal into an owning string stored under its language identifier. For
        // "EDIT_COPY", i = 0 stores "Copy" under 9 and i = 7 stores "複製" under 0x7C04. The
        // identifiers in kLanguages are all different, so no text of a row competes with another
        // for the same key.
        entry.translations.emplace(kLanguages[i], StringT<wchar_t, char>(row.texts[i]));
      }
      // Added only after the inner loop has finished, because the map receives a copy of entry as
      // it is now; translations put into entry after this line would not reach the map.
      map.emplace(StringT<wchar_t, char>(row.id), entry);
    }
    // Initialises the static with the finished map; the local name is gone after this, so the
    // const static is the only way to reach the entries.
    return map;
  }();
  return entries;
}

}  // namespace

// Replaces whatever out referred to with a reference to the shared table. All callers receive the
// same object, so they can compare it by reference and need not cache it to avoid rebuilding. The
// first call pays for both the map and the table; a later one only passes the two finished
// initialisers and copies a reference.
void GetFrameworkStringTable(RCPtr<LStringTable> &out) {
  // The entries are built before the table and so outlive it at exit.
  const LStringTable::EntryMap &entries = BuiltInEntries();
  // Only the first call runs this lambda; on later calls entries is fetched but not used again.
  // Statics are destroyed in the reverse order of their completed construction, so the table's
  // reference is dropped first and the map after it. The capture by reference is sound because the
  // lambda finishes within this statement and refers to a map that is itself static.
  static const RCPtr<LStringTable> table = [&entries] {
    RCPtr<LStringTable> created;
    // Whatever Create leaves in created becomes the shared table for the rest of the process,
    // since the initialiser does not run a second time once it has returned.
    LStringTable::Create(created, entries);
    return created;
  }();
  // The static keeps its own reference beside the caller's, so a caller that releases out does not
  // end the table for the others.
  out = table;
}

}  // namespace ZR
