// Stand-in file provider: content addresses for files under the app's files folder only, and the
// same refusal as the real one for anything else.
package androidx.core.content;

import android.content.Context;
import android.net.Uri;
import java.io.File;

public class FileProvider {
    public static Uri getUriForFile(Context context, String authority, File file) {
        qvtest.Calls.add("getUriForFile " + authority);
        String root = context.getFilesDir().getAbsolutePath() + File.separator;
        String path = file.getAbsolutePath();
        if (!path.startsWith(root))
            throw new IllegalArgumentException("Failed to find configured root that contains " + path);
        return Uri.parse("content://" + authority + "/files/" + path.substring(root.length()));
    }
}
