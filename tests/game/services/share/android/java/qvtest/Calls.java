// What the stand-in platform classes were asked to do, in order.
package qvtest;

import java.util.ArrayList;
import java.util.List;

public final class Calls {
    private static final List<String> log = new ArrayList<>();

    public static void add(String call) { log.add(call); }

    public static String dump() { return String.join("\n", log); }

    public static void clear() { log.clear(); }
}
