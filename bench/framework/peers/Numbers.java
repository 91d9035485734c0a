// Java's BigDecimal on bench_numbers' operands: division to 100 places rounding down,
// multiplication, parsing and printing. Run as `java Numbers.java OPERANDS_DIR`; prints one
// line "<operation> <digits> <ns per operation>" each, and "digest <operation> <digits> <hex>"
// of the division and multiplication results so that the peers can be checked to agree.

import java.math.BigDecimal;
import java.math.RoundingMode;
import java.nio.file.Files;
import java.nio.file.Path;
import java.security.MessageDigest;
import java.util.List;
import java.util.function.Supplier;

public class Numbers {
    static long sink;

    static List<String> operands(Path dir, String name) throws Exception {
        return Files.readAllLines(dir.resolve(name + ".txt"))
            .stream()
            .filter(s -> !s.isEmpty())
            .toList();
    }

    // Nanoseconds per call: a second of warm-up so the JIT has compiled the path, then the
    // best of five batches of at least 0.2 s each.
    static double time(Supplier<Object> op) {
        long start = System.nanoTime();
        long calls = 0;
        while (System.nanoTime() - start < 1_000_000_000L) {
            sink += System.identityHashCode(op.get());
            calls++;
        }
        long batch = Math.max(1, calls / 5);
        double best = Double.MAX_VALUE;
        for (int round = 0; round < 5; round++) {
            long t0 = System.nanoTime();
            for (long i = 0; i < batch; i++)
                sink += System.identityHashCode(op.get());
            best = Math.min(best, (double) (System.nanoTime() - t0) / batch);
        }
        return best;
    }

    static String digest(String text) throws Exception {
        byte[] hash = MessageDigest.getInstance("SHA-256").digest(text.getBytes("US-ASCII"));
        StringBuilder out = new StringBuilder();
        for (int i = 0; i < 8; i++)
            out.append(String.format("%02x", hash[i]));
        return out.toString();
    }

    public static void main(String[] args) throws Exception {
        Path dir = Path.of(args[0]);
        for (int digits : new int[] {100, 10000}) {
            List<String> ops = operands(dir, "divide_" + digits);
            BigDecimal x = new BigDecimal(ops.get(0)), y = new BigDecimal(ops.get(1));
            System.out.println("digest Divide " + digits + " "
                + digest(x.divide(y, 100, RoundingMode.DOWN).toPlainString()));
            System.out.println(
                "Divide " + digits + " " + time(() -> x.divide(y, 100, RoundingMode.DOWN)));
        }
        for (int digits : new int[] {100, 10000}) {
            List<String> ops = operands(dir, "multiply_" + digits);
            BigDecimal x = new BigDecimal(ops.get(0)), y = new BigDecimal(ops.get(1));
            System.out.println(
                "digest Multiply " + digits + " " + digest(x.multiply(y).toPlainString()));
            System.out.println("Multiply " + digits + " " + time(() -> x.multiply(y)));
        }
        String text = operands(dir, "convert_100000").get(0);
        BigDecimal value = new BigDecimal(text);
        if (!value.toPlainString().equals(text))
            throw new AssertionError("print does not give the text back");
        System.out.println("Parse 100000 " + time(() -> new BigDecimal(text)));
        // toPlainString, since toString keeps its result in the value.
        System.out.println("ToString 100000 " + time(() -> value.toPlainString()));
        System.err.println("sink " + sink);
    }
}
